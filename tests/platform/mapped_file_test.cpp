// MappedFile maps regular files only, and refusing anything else never waits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "platform/mapped_file.h"
#include "tests/fixtures/temp_directory.h"

namespace atacor {
namespace {

TEST(MappedFile, MapsARegularFileAndRefusesTheRestAtOnce) {
  fixtures::TempDirectory dir;
  std::ofstream(dir.File("MODETP.tif"), std::ios::binary) << "II*";
  MappedFile file(dir.File("MODETP.tif"));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 3);
  EXPECT_EQ(file.Data()[0], 'I');

  std::ofstream(dir.File("empty.tif"), std::ios::binary);
  EXPECT_FALSE(MappedFile(dir.File("empty.tif")).IsOpen());
  EXPECT_FALSE(MappedFile(dir.path()).IsOpen());
  EXPECT_FALSE(MappedFile(dir.File("missing.tif")).IsOpen());
  EXPECT_FALSE(MappedFile("/dev/zero").IsOpen());

  // A named pipe that nobody writes to: the open must not wait for a writer.
  const std::string pipe = dir.File("pipe.tif");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto opening = std::async(std::launch::async, [&] { return MappedFile(pipe).IsOpen(); });
  if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Let the waiting open go on, so that the test ends.
    int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ADD_FAILURE() << "mapping a named pipe waits for a writer";
    opening.wait();
    if (writer >= 0) ::close(writer);
    return;
  }
  EXPECT_FALSE(opening.get());
}

}  // namespace
}  // namespace atacor
