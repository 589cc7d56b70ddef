// Fuzz target for the help-topic RTF reader: any bytes give a document, and
// the text it holds is never longer than the input (every text byte comes
// from at most one input byte or escape).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "viewer/report/rtfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader is a state machine over single characters; a kilobyte reaches
  // every state and nesting the limits allow, and longer inputs only cost time.
  size = std::min<size_t>(size, 1024);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  atacor::RtfDocument document = atacor::ReadRtf(input);
  size_t textBytes = 0;
  for (const atacor::RtfParagraph& paragraph : document.paragraphs)
    for (const atacor::RtfRun& run : paragraph.runs) textBytes += run.text.size();
  if (textBytes > size) std::abort();
  atacor::PlainTextDocument(input);
  return 0;
}
