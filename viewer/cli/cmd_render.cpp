// atacor-cli render: the picture the map image shows after loading a region,
// drawn by the main window's own drawing code into an offscreen bitmap. The
// command builds its job from its settings as the window does from its own:
// the whole region at the given size, then the window as a zoom to it.
#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/stopwatch.h"
#include "platform/qt/offscreen_gui.h"
#include "platform/qt/qt_canvas.h"
#include "platform/savefile.h"
#include "viewer/cli/command.h"
#include "viewer/cli/usage.h"
#include "viewer/drawing/scalebar.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapview/mappictures.h"
#include "viewer/query/querydata.h"

namespace atacor::cli {
namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

// XMIN,XMAX,YMIN,YMAX in UTM zone 19 S metres, as every other command takes
// its points.
bool ParseWindow(const std::string& text, WorldRect& window) {
  double* const fields[4] = {&window.xMin, &window.xMax, &window.yMin, &window.yMax};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = text.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    if (!ParseDouble(text.substr(start, i < 3 ? comma - start : std::string::npos), *fields[i])) return false;
    start = comma + 1;
  }
  return window.xMax > window.xMin && window.yMax > window.yMin;
}

constexpr int kMaxRepeat = 100000;

int Run(const std::vector<std::string>& args) {
  std::string region, output, fill = "none";
  int width = 1200, height = 900;
  int repeat = -1;  // no timing
  bool hasWindow = false;
  bool scaleBar = true;
  WorldRect window;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "-o" && hasValue) {
      output = UserPath(args[++i]);
    } else if (a == "--size" && hasValue) {
      if (!ParseSize(args[++i], width, height)) {
        std::fprintf(stderr, "atacor-cli render: --size wants WIDTHxHEIGHT\n");
        return kBadArguments;
      }
    } else if (a == "--fill" && hasValue) {
      fill = args[++i];
      if (fill != "none" && fill != "comunas" && fill != "zonas") {
        std::fprintf(stderr, "atacor-cli render: --fill wants none, comunas or zonas\n");
        return kBadArguments;
      }
    } else if (a == "--repeat" && hasValue) {
      if (!ParseInt(args[++i], repeat) || repeat < 0 || repeat > kMaxRepeat) {
        std::fprintf(stderr, "atacor-cli render: --repeat wants a count from 0 to %d\n", kMaxRepeat);
        return kBadArguments;
      }
    } else if (a == "--no-scale-bar") {
      scaleBar = false;
    } else if (a == "--window" && hasValue) {
      if (!ParseWindow(args[++i], window)) {
        std::fprintf(stderr, "atacor-cli render: --window wants XMIN,XMAX,YMIN,YMAX with XMIN<XMAX, YMIN<YMAX\n");
        return kBadArguments;
      }
      hasWindow = true;
    } else if (region.empty() && a[0] != '-') {
      region = a;
    } else {
      std::fprintf(stderr, "atacor-cli render: unexpected argument %s\n", a.c_str());
      PrintCommandUsage("render");
      return kBadArguments;
    }
  }
  if (region.empty() || output.empty()) {
    PrintCommandUsage("render");
    return kBadArguments;
  }

  // stderr carries only what atacor-cli reports.
  OffscreenGui gui("atacor-cli");

  QtCanvas canvas(width, height);
  QueryData data;  // the tables and the raster are read as the viewer reads them at start-up
  if (!OpenRegionArgument(region, data.map)) {
    std::fprintf(stderr, "atacor-cli render: cannot open region %s\n", region.c_str());
    return kBadArguments;
  }
  UseRegionPalettes(data.map);
  const MapFill fillChoice =
      fill == "comunas" ? MapFill::kComunas : fill == "zonas" ? MapFill::kZonas : MapFill::kNone;
  // The views the window goes through: the whole region, then the zoom.
  RenderJob job = RenderJobFor(data.map, canvas.Width(), canvas.Height(), canvas.PixelRatio(), fillChoice);
  PvVistas views;
  bool drawn = views.ShowFullExtent(job);
  if (hasWindow) {
    // The map's own coordinates are metres from its south-west corner.
    views.ZoomToRect(job, {window.xMin - job.originX, window.yMin - job.originY, window.xMax - job.originX,
                           window.yMax - job.originY});
    drawn = true;
  }
  auto draw = [&] {
    if (!drawn) return;
    DrawMapPicture(data.map, job, canvas);
    if (scaleBar) DrawScaleBar(job, canvas);
    canvas.Image();  // the picture finished, as the viewer shows it
  };
  // The first drawing is the picture; with --repeat the same picture is drawn
  // again that many times over it, and the median time of those (of the first
  // when there are none) is reported.
  std::vector<double> times{MillisecondsOf(draw)};
  if (repeat > 0) times.clear();
  for (int k = 0; k < repeat; ++k) times.push_back(MillisecondsOf(draw));
  if (repeat >= 0) std::fprintf(stderr, "draw_ms=%.3f\n", MedianOf(times));
  // Saved whole or not at all: an earlier picture of that name stays as it
  // was when the new one cannot be written.
  // The PNG is encoded in memory and then written: a write that fails is
  // the save's own checked write, never an error inside the PNG encoder.
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(canvas.Image())) {
      std::fprintf(stderr, "atacor-cli render: cannot encode the picture: %s\n",
                   writer.errorString().toStdString().c_str());
      return kBadArguments;
    }
  }
  FileSave save;
  if (save.Begin(output)) save.Write(std::string_view(png.constData(), static_cast<size_t>(png.size())));
  if (save.Commit() == SaveOutcome::kFailed) {
    std::fprintf(stderr, "atacor-cli render: cannot write %s: %s\n", output.c_str(), save.Error().c_str());
    return kBadArguments;
  }
  return kDone;
}

CommandRegistration registration({"render", &Run});

}  // namespace
}  // namespace atacor::cli
