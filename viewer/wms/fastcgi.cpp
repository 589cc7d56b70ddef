// FastCGI: workers of one process sharing the listening socket, each taking
// requests from libfcgi in turn (the accept under a lock, as libfcgi's
// threaded example does) and answering them through the MapService.
#include <fcgiapp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "viewer/wms/transport.h"

namespace atacor::wms {

namespace {

std::string Param(FCGX_Request& request, const char* name) {
  const char* value = FCGX_GetParam(name, request.envp);
  return value ? value : "";
}

HttpRequest FromFastCgi(FCGX_Request& r) {
  HttpRequest request;
  request.method = Param(r, "REQUEST_METHOD");
  // The path as the client sent it (nginx: REQUEST_URI holds the query too).
  std::string uri = Param(r, "REQUEST_URI");
  if (uri.empty()) uri = Param(r, "SCRIPT_NAME") + Param(r, "PATH_INFO");
  request.path = uri.substr(0, uri.find('?'));
  request.query = Param(r, "QUERY_STRING");
  request.https = Param(r, "HTTPS") == "on" || Param(r, "HTTP_X_FORWARDED_PROTO") == "https";
  // nginx's fastcgi_params give the host without its port: the server's port
  // is added where it is not the scheme's own.
  request.host = Param(r, "HTTP_HOST");
  const std::string port = Param(r, "SERVER_PORT");
  if (!request.host.empty() && request.host.find(':') == std::string::npos && request.host.back() != ']' &&
      !port.empty() && port != (request.https ? "443" : "80"))
    request.host += ":" + port;
  request.ifNoneMatch = Param(r, "HTTP_IF_NONE_MATCH");
  return request;
}

void Answer(FCGX_Request& r, const HttpRequest& request, const HttpResponse& response) {
  std::string head = "Status: " + StatusLine(response.status) + "\r\n";
  if (!response.contentType.empty()) head += "Content-Type: " + response.contentType + "\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  // HEAD is told the length GET would give, without the body.
  const bool body = response.status != 304 && request.method != "HEAD";
  head += "Content-Length: " + std::to_string(response.status == 304 ? 0 : response.body.size()) + "\r\n\r\n";
  FCGX_PutStr(head.data(), static_cast<int>(head.size()), r.out);
  if (body) FCGX_PutStr(response.body.data(), static_cast<int>(response.body.size()), r.out);
}

}  // namespace

bool ServeFastCgi(const MapService& service, const TransportOptions& options, const std::function<void()>& ready,
                  StopSwitch& stop, std::string& problem) {
  if (FCGX_Init() != 0) {
    problem = "cannot start FastCGI";
    return false;
  }
  const int socket = FCGX_OpenSocket(options.fastcgi.c_str(), 128);
  if (socket < 0) {
    problem = "cannot listen for FastCGI on " + options.fastcgi;
    return false;
  }
  std::atomic<bool> stopping = false;
  ready();
  // The web server in front takes the slow clients: one worker a drawing thread.
  const int threads = DrawingThreads(options);
  std::mutex acceptLock;
  std::vector<std::thread> workers;
  for (int k = 0; k < threads; ++k) {
    workers.emplace_back([&] {
      FCGX_Request request;
      FCGX_InitRequest(&request, socket, 0);
      while (!stopping) {
        int accepted = 0;
        {
          std::lock_guard<std::mutex> lock(acceptLock);
          accepted = FCGX_Accept_r(&request);
        }
        if (accepted < 0) break;
        const HttpRequest http = FromFastCgi(request);
        Answer(request, http, service.Handle(http));
        FCGX_Finish_r(&request);
      }
      FCGX_Free(&request, 1);
    });
  }
  stop.Set([&stopping, socket] {
    stopping = true;
    FCGX_ShutdownPending();
    // Wakes the workers waiting in accept.
    ::shutdown(socket, SHUT_RDWR);
  });
  for (std::thread& worker : workers) worker.join();
  stop.Set(nullptr);
  ::close(socket);
  return true;
}

}  // namespace atacor::wms
