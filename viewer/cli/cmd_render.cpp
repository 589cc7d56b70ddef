// atacor-cli render: the picture the map image shows after loading a region,
// drawn by the main window's own drawing code into an offscreen bitmap.
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "platform/qt/qt_canvas.h"
#include "viewer/cli/command.h"
#include "viewer/mapview/mapcontroller.h"

namespace atacor::cli {
namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
         h <= 16384;
}

bool ParseWindow(const std::string& text, double v[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = text.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    if (!ParseDouble(text.substr(start, i < 3 ? comma - start : std::string::npos), v[i])) return false;
    start = comma + 1;
  }
  return v[1] > v[0] && v[3] > v[2];
}

int Run(const std::vector<std::string>& args) {
  std::string region, output, fill = "none";
  int width = 1200, height = 900;
  bool hasWindow = false;
  bool scaleBar = true;
  double window[4] = {0, 0, 0, 0};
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
      return kBadArguments;
    }
  }
  if (region.empty() || output.empty()) {
    std::fprintf(stderr, "usage: atacor-cli render REGION -o FILE.png [--size WxH] [--fill none|comunas|zonas] "
                         "[--window XMIN,XMAX,YMIN,YMAX] [--no-scale-bar]\n");
    return kBadArguments;
  }

  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's own notes (a missing runtime directory, font set-up) are not the
  // command's messages: stderr carries only what atacor-cli reports.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int argc = 1;
  char name[] = "atacor-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  QtCanvas mapCanvas(width, height), overview(111, 146), legend(140, 144);
  MapController state(mapCanvas, overview, legend);
  state.SetFill(fill == "comunas" ? MapFill::kComunas : fill == "zonas" ? MapFill::kZonas : MapFill::kNone);
  state.SetScaleBarShown(scaleBar);
  if (!state.LoadRegion(RegionDirectory(region))) {
    std::fprintf(stderr, "atacor-cli render: cannot open region %s\n", region.c_str());
    return kBadArguments;
  }
  if (hasWindow) state.ZoomTo(WorldRect{.xMin = window[0], .yMin = window[2], .xMax = window[1], .yMax = window[3]});
  if (!mapCanvas.Image().save(QString::fromLocal8Bit(output.c_str()), "PNG")) {
    std::fprintf(stderr, "atacor-cli render: cannot write %s\n", output.c_str());
    return kBadArguments;
  }
  return kDone;
}

CommandRegistration registration({"render", "REGION -o FILE.png [--size WxH] [--fill none|comunas|zonas] "
                                            "[--window XMIN,XMAX,YMIN,YMAX] [--no-scale-bar]", &Run});

}  // namespace
}  // namespace atacor::cli
