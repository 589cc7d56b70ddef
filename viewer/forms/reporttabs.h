// The report's tab stops, on screen and on the PDF page alike: the first at
// 7 points, then every 36 points (the text box's own half-inch stops), 20 in
// all, so that the title's two tabs set it where the window shows it.
#pragma once

#include <QList>
#include <QTextOption>

namespace atacor {

inline QList<QTextOption::Tab> ReportTabs(double pixelsPerPoint) {
  constexpr int kTabStops = 20;
  constexpr double kFirstTabPoints = 7.0;
  constexpr double kTabPoints = 36.0;
  QList<QTextOption::Tab> tabs;
  tabs.append(QTextOption::Tab(kFirstTabPoints * pixelsPerPoint, QTextOption::LeftTab));
  for (int i = 1; i < kTabStops; ++i) tabs.append(QTextOption::Tab(i * kTabPoints * pixelsPerPoint, QTextOption::LeftTab));
  return tabs;
}

}  // namespace atacor
