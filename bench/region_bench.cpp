// Choosing a region on the sample data set:
//   LoadMap/<directory>   the region's nine coverages opened and indexed, as the
//                         viewer loads them (QueryData::LoadRegion), for every
//                         region of the menu and "Chile"; goal: under 50 ms
//   ClickToPaint/<entry>  the main window (1280x900): the menu entry triggered
//                         until the map image has painted the new map (a
//                         first-paint timer on the image's paint event), the
//                         load, legend, overview and redraw included; before
//                         each click another region is shown, so every click
//                         loads; goal for "Todo Chile": under 100 ms
// Under Xvfb (xvfb-run region_bench) the window is an X11 window; elsewhere
// the program uses the offscreen platform.
//
// Data folder: the first argument, else ATACOR_SAMPLE_DIR, else the build's
// data/sample; the program says so and runs nothing when "Chile" is missing.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/sample_folder.h"
#include "viewer/query/querydata.h"
#include "viewer/query/regions.h"
#include "viewer/shell/formppal.h"

namespace {

using namespace atacor;

void BM_LoadMap(benchmark::State& state, const char* directory) {
  QueryData data;
  for (auto _ : state) {
    if (!data.LoadRegion(directory)) {
      state.SkipWithError("the region did not load");
      return;
    }
    benchmark::DoNotOptimize(data.map.CoverCount);
  }
}

// Notes when the watched widget has handled a paint event.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != widget_ || event->type() != QEvent::Paint) return false;
    widget_->removeEventFilter(this);
    const bool handled = static_cast<QObject*>(widget_)->event(event);  // the paint itself, then the note
    widget_->installEventFilter(this);
    painted = true;
    return handled;
  }

 private:
  QWidget* widget_;
};

TFormPpal& Form() {
  static TFormPpal* form = [] {
    auto* created = new TFormPpal;
    created->resize(1280, 900);
    created->show();
    if (!QTest::qWaitForWindowExposed(created)) std::printf("region_bench: the window was not exposed\n");
    QCoreApplication::processEvents();
    return created;
  }();
  return *form;
}

// Triggers the menu entry and returns the milliseconds until the map image
// has painted; negative when it did not within five seconds.
double ClickUntilPainted(TFormPpal& form, int entry) {
  PaintWatch watch(form.ImageMapa);
  QElapsedTimer timer;
  timer.start();
  form.RegionItems[entry]->trigger();
  while (!watch.painted && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents);
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  return watch.painted ? ms : -1;
}

void BM_ClickToPaint(benchmark::State& state, int entry) {
  TFormPpal& form = Form();
  const int other = entry == 4 ? 5 : 4;  // 5_METRO, or 6TA before it
  for (auto _ : state) {
    if (ClickUntilPainted(form, other) < 0) {
      state.SkipWithError("the region before the click did not paint");
      return;
    }
    const double ms = ClickUntilPainted(form, entry);
    if (ms < 0 || !form.State().RegionLoaded()) {
      state.SkipWithError("the map did not paint");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}

void RegisterAll() {
  for (const RegionEntry& region : kRegionTable) {
    std::string name = std::string("BM_LoadMap/") + region.directory;
    std::replace(name.begin(), name.end(), '\\', '/');  // the table's DOS separators
    benchmark::RegisterBenchmark(name.c_str(), BM_LoadMap, region.directory)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_ClickToPaint/Todo Chile", BM_ClickToPaint, 12)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(20);
  benchmark::RegisterBenchmark("BM_ClickToPaint/XII de MAGALLANES", BM_ClickToPaint, 11)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(20);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!bench::EnterSampleFolder(argc, argv, "region_bench")) return 0;
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
