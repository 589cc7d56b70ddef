// What the two transports share.
#include "viewer/wms/transport.h"

#include <algorithm>
#include <thread>

namespace atacor::wms {

int DrawingThreads(const TransportOptions& options) {
  return options.threads > 0 ? options.threads : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
}

std::string StatusLine(int status) {
  switch (status) {
    case 200: return "200 OK";
    case 301: return "301 Moved Permanently";
    case 304: return "304 Not Modified";
    case 400: return "400 Bad Request";
    case 404: return "404 Not Found";
    case 405: return "405 Method Not Allowed";
    case 500: return "500 Internal Server Error";
    case 503: return "503 Service Unavailable";
    default: return std::to_string(status) + " Status";
  }
}

}  // namespace atacor::wms
