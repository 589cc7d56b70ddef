// Fuzz target for the help index reader and the topic loader: the input is
// read as an index and as a topic file; every topic must keep its limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/memory_input.h"
#include "viewer/help/helpindex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = atacor::fuzzing::MountInput("INPUT.ind", data, size);
  atacor::FilePtr file = atacor::OpenFile(path, "r");
  if (!file) return 0;
  std::vector<atacor::HelpTopic> topics = atacor::ReadHelpIndex(file.get());
  file.reset();
  if (topics.size() > static_cast<size_t>(atacor::kMaxHelpTopics)) std::abort();
  for (const atacor::HelpTopic& topic : topics)
    if (topic.fileName.empty() || topic.fileName.size() > 38 || topic.title.size() > 80) std::abort();
  atacor::RtfDocument document;
  atacor::LoadHelpTopic(path, document);
  return 0;
}
