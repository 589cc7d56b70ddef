// Puts a window on the (offscreen) screen at the size the window tests use and
// lets it paint once: true when it is exposed.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace atacor::shelltest {

inline bool ShowForTest(QWidget& window) {
  window.resize(900, 700);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QCoreApplication::processEvents();
  return true;
}

}  // namespace atacor::shelltest
