// The two ways atacor-wms is reached: its own HTTP server (cpp-httplib) on
// one machine, and FastCGI (libfcgi) behind a web server such as nginx, with
// several workers per machine and machines behind any load balancer. Both
// hand every request to the one MapService from a pool of threads and end
// when their StopSwitch is thrown (by the thread that waits for signals).
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "viewer/wms/service.h"

namespace atacor::wms {

struct TransportOptions {
  std::string listen = "0.0.0.0";  // HTTP: the address to listen on
  int port = 8080;                 // HTTP: 0 picks a free port
  std::string fastcgi;             // FastCGI: "HOST:PORT", ":PORT" or a socket path
  int threads = 0;                 // pictures drawn at once; 0: one per processor
  int readTimeout = 5;             // seconds a client may take to send its request
  int writeTimeout = 10;           // seconds a client may take to take the answer
};

// How a running transport is stopped: the transport sets what to do, another
// thread (the one that waits for signals) asks for it, in either order.
class StopSwitch {
 public:
  void Set(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    action_ = std::move(action);
    if (stopped_ && action_) action_();
  }
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    if (action_) action_();
  }
  bool Stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }

 private:
  std::mutex mutex_;
  std::function<void()> action_;
  bool stopped_ = false;
};

// Serves HTTP until stopped; ready receives the port once listening.
// Returns false, with the reason, when it cannot listen.
bool ServeHttp(const MapService& service, const TransportOptions& options, const std::function<void(int)>& ready,
               StopSwitch& stop, std::string& problem);

// Serves FastCGI on options.fastcgi until stopped; false, with the reason,
// when it cannot listen.
bool ServeFastCgi(const MapService& service, const TransportOptions& options, const std::function<void()>& ready,
                  StopSwitch& stop, std::string& problem);

// The pictures drawn at once: options.threads, or the processors' count.
int DrawingThreads(const TransportOptions& options);

// "200 OK", "404 Not Found", ... for a status line.
std::string StatusLine(int status);

}  // namespace atacor::wms
