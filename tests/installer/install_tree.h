// A scratch tree per test: a medium directory that is the current directory
// while the test runs (INSTALL.DAT, COPYLOG.TXT and relative record paths are
// taken against it), and a target directory beside it for the installation.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace atacor::testing {

class InstallTree : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = std::filesystem::temp_directory_path() /
            ("atacor-inst-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "medium");
    std::filesystem::create_directories(root_ / "target");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_ / "medium");
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }

  // Path below the scratch root, as a string.
  std::string At(const std::string& relative) const { return (root_ / relative).string(); }
  // The installation target directory (no trailing separator).
  std::string Target() const { return At("target"); }

  // Writes a file below the scratch root, making its directories.
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // INSTALL.DAT of the medium.
  void WriteInstallDat(const std::string& text) { Write("medium/INSTALL.DAT", text); }

  std::string Read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative));
  }
  // Names of the regular files in a directory below the root, sorted.
  std::vector<std::string> Files(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root_ / relative)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace atacor::testing
