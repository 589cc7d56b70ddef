// Fuzz target for the help index reader and the topic reader: the input is
// read, from open streams as the help command reads its files, as an index
// and as a topic file; every topic must keep its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fixtures/memory_stream.h"
#include "viewer/help/helpindex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  atacor::FilePtr index = atacor::fixtures::OpenMemoryStream(data, size);
  if (!index) std::abort();
  std::vector<atacor::HelpTopic> topics = atacor::ReadHelpIndex(index.get());
  if (topics.size() > static_cast<size_t>(atacor::kMaxHelpTopics)) std::abort();
  for (const atacor::HelpTopic& topic : topics)
    if (topic.fileName.empty() || topic.fileName.size() > 38 || topic.title.size() > 80) std::abort();
  atacor::FilePtr topic = atacor::fixtures::OpenMemoryStream(data, size);
  if (!topic) std::abort();
  atacor::ReadHelpTopic(topic.get());
  return 0;
}
