// The Qt set-up of a program that draws pictures without a screen (atacor-cli
// render, the map server): a QGuiApplication on the offscreen platform unless
// the environment chooses one, Qt's own notes (a missing runtime directory,
// font set-up) kept off stderr, and numbers in the C locale again after Qt
// has set the user's.
#pragma once

#include <memory>
#include <string>

class QGuiApplication;

namespace atacor {

class OffscreenGui {
 public:
  // programName: the application's name as Qt sees it (argv[0]).
  explicit OffscreenGui(const char* programName);
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  std::string name_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace atacor
