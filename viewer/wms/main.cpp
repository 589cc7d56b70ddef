// atacor-wms: the map service over the viewer's data.
//   atacor-wms [--data DIR] [--port PORT] [--listen ADDRESS] [--threads N]
//              [--fastcgi ADDRESS] [--public-url URL] [--base-path PATH] [--time-limit SECONDS]
// The data are found as atacor-cli finds them (--data, else the working
// directory, the installation's setting, the user's and the system's data)
// and opened once; then the service answers HTTP on PORT, or FastCGI on
// ADDRESS for a web server in front, until SIGINT or SIGTERM.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/version.h"
#include "platform/qt/offscreen_gui.h"
#include "platform/qt/qt_picture.h"
#include "platform/stderr_ui.h"
#include "viewer/location/datadirectory.h"
#include "viewer/wms/service.h"
#include "viewer/wms/servicedata.h"
#include "viewer/wms/transport.h"
#include "viewer/wms/wmsrequest.h"

namespace {

using namespace atacor;
using namespace atacor::wms;

constexpr int kDone = 0;
constexpr int kBadArguments = 2;
constexpr int kCannotServe = 3;

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: atacor-wms [--data DIR] [--port PORT] [--listen ADDRESS] [--threads N]\n"
               "                  [--fastcgi ADDRESS] [--public-url URL] [--base-path PATH] [--time-limit SECONDS]\n"
               "       atacor-wms --version\n\n"
               "Serves the ETp maps as WMS 1.3.0 (/wms), XYZ tiles (/tiles/LAYER/Z/X/Y.png) and a web page (/).\n"
               "  --data DIR          the data directory (default: found as atacor-cli finds it)\n"
               "  --port PORT         HTTP port (default 8080; 0 picks a free one)\n"
               "  --listen ADDRESS    address to listen on (default 0.0.0.0)\n"
               "  --threads N         pictures drawn at once (default: one per processor)\n"
               "  --fastcgi ADDRESS   answer FastCGI instead, on HOST:PORT, :PORT or a socket path\n"
               "  --public-url URL    the service's root as clients reach it, for the capabilities\n"
               "  --base-path PATH    the path the service's root lies at behind a proxy\n"
               "  --time-limit S      seconds a picture may take (default 10)\n");
}

struct Options {
  std::string data;
  TransportOptions transport;
  ServiceOptions service;
};

// false, after the message, for anything it cannot read.
bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string value = hasValue ? argv[i + 1] : "";
    auto number = [&](int low, int high, int& out) {
      const std::optional<int> n = WholeInteger(value);
      if (!n || *n < low || *n > high) {
        std::fprintf(stderr, "atacor-wms: %s wants a whole number from %d to %d\n", a.c_str(), low, high);
        return false;
      }
      out = *n;
      return true;
    };
    if (!hasValue || a.size() < 3 || a[0] != '-') {
      std::fprintf(stderr, "atacor-wms: unexpected argument %s\n", a.c_str());
      PrintUsage(stderr);
      return false;
    }
    ++i;
    if (a == "--data") {
      options.data = value;
    } else if (a == "--port") {
      if (!number(0, 65535, options.transport.port)) return false;
    } else if (a == "--listen") {
      options.transport.listen = value;
    } else if (a == "--threads") {
      if (!number(1, 512, options.transport.threads)) return false;
    } else if (a == "--fastcgi") {
      options.transport.fastcgi = value;
    } else if (a == "--public-url") {
      options.service.publicUrl = value;
    } else if (a == "--base-path") {
      if (value.empty() || value[0] != '/') {
        std::fprintf(stderr, "atacor-wms: --base-path wants a path starting with /\n");
        return false;
      }
      options.service.basePath = value;
    } else if (a == "--time-limit") {
      const std::optional<double> s = WholeNumber(value);
      if (!s || *s < 0.1 || *s > 3600) {
        std::fprintf(stderr, "atacor-wms: --time-limit wants seconds from 0.1 to 3600\n");
        return false;
      }
      options.service.timeLimit = *s;
    } else {
      std::fprintf(stderr, "atacor-wms: unknown option %s\n", a.c_str());
      PrintUsage(stderr);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(stdout);
    return kDone;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("atacor-wms %s\n", kVersion);
    return kDone;
  }
  Options options;
  if (!ReadOptions(argc, argv, options)) return kBadArguments;

  static StderrUi ui;
  SetCurrentUi(&ui);
  if (!options.data.empty()) {
    if (chdir(options.data.c_str()) != 0) {
      std::fprintf(stderr, "atacor-wms: cannot enter data directory %s: %s\n", options.data.c_str(), std::strerror(errno));
      return kBadArguments;
    }
  } else if (!EnterDataDirectory(SearchOfThisProcess(), ui)) {
    return kBadArguments;
  }

  // The signals are taken by one thread that waits for them; every other
  // thread (the Qt set-up's and the servers' included) is started with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  OffscreenGui gui("atacor-wms");
  const ServiceData data;
  if (data.Regions().empty()) {
    std::fprintf(stderr, "atacor-wms: no region of the data could be opened\n");
    return kBadArguments;
  }
  options.service.drawingThreads = DrawingThreads(options.transport);
  const MapService service(data, MakeQtPicture, options.service);

  StopSwitch stop;
  std::thread waiter([&stopSignals, &stop] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    stop.Stop();
  });
  waiter.detach();

  std::string problem;
  bool served = false;
  const std::size_t regions = data.Regions().size();
  if (!options.transport.fastcgi.empty()) {
    served = ServeFastCgi(
        service, options.transport,
        [&] {
          std::fprintf(stderr, "atacor-wms: FastCGI on %s, %zu regions\n", options.transport.fastcgi.c_str(), regions);
        },
        stop, problem);
  } else {
    served = ServeHttp(
        service, options.transport,
        [&](int port) {
          std::fprintf(stderr, "atacor-wms: http://%s:%d/ (WMS at /wms), %zu regions\n",
                       options.transport.listen.c_str(), port, regions);
        },
        stop, problem);
  }
  if (!served) {
    std::fprintf(stderr, "atacor-wms: %s\n", problem.c_str());
    return kCannotServe;
  }
  return kDone;
}
