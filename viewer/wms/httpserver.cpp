// The embedded HTTP server: cpp-httplib's server with a pool of threads, its
// timeouts for slow clients and bounded request sizes.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "viewer/wms/transport.h"

namespace atacor::wms {

namespace {

HttpRequest FromHttplib(const httplib::Request& r) {
  HttpRequest request;
  request.method = r.method;
  const std::size_t question = r.target.find('?');
  request.path = r.target.substr(0, question);
  if (question != std::string::npos) request.query = r.target.substr(question + 1);
  request.host = r.get_header_value("Host");
  request.https = r.get_header_value("X-Forwarded-Proto") == "https";
  request.ifNoneMatch = r.get_header_value("If-None-Match");
  return request;
}

void ToHttplib(const HttpResponse& from, httplib::Response& to) {
  to.status = from.status;
  for (const auto& [name, value] : from.headers) to.set_header(name, value);
  if (from.status == 304) return;
  to.set_content(from.body, from.contentType.c_str());
}

}  // namespace

bool ServeHttp(const MapService& service, const TransportOptions& options, const std::function<void(int)>& ready,
               StopSwitch& stop, std::string& problem) {
  httplib::Server server;
  // Four connections a drawing thread: a connection holds its thread while
  // its client is slow to send or to read, and those threads wait, not draw.
  const std::size_t connections = static_cast<std::size_t>(std::max(32, 4 * DrawingThreads(options)));
  server.new_task_queue = [connections] { return new httplib::ThreadPool(connections); };
  server.set_read_timeout(options.readTimeout, 0);
  server.set_write_timeout(options.writeTimeout, 0);
  // Answers go out at once: a header and a small tile in separate writes
  // would otherwise wait for the client's delayed acknowledgement (40 ms).
  server.set_tcp_nodelay(true);
  server.set_keep_alive_timeout(5);
  server.set_keep_alive_max_count(1000);
  // Requests have no body worth reading: every operation is a GET.
  server.set_payload_max_length(4096);
  const auto handle = [&service](const httplib::Request& r, httplib::Response& response) {
    ToHttplib(service.Handle(FromHttplib(r)), response);
  };
  server.Get(".*", handle);
  server.Post(".*", handle);
  server.Put(".*", handle);
  server.Patch(".*", handle);
  server.Delete(".*", handle);
  server.Options(".*", handle);
  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.listen.c_str());
  } else if (!server.bind_to_port(options.listen.c_str(), port)) {
    port = -1;
  }
  if (port < 0) {
    problem = "cannot listen on " + options.listen + ":" + std::to_string(options.port);
    return false;
  }
  ready(port);
  std::atomic<bool> done = false;
  std::thread listener([&] {
    server.listen_after_bind();
    done = true;
  });
  // A stop asked for before the server runs waits for it: stop() does nothing
  // to a server that is not running yet.
  stop.Set([&] {
    while (!done && !server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
  });
  listener.join();
  stop.Set(nullptr);
  return true;
}

}  // namespace atacor::wms
