#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/web_client.h"

namespace {

// A loopback port that takes connections and never answers, so every
// request sent to it stays in flight for as long as the benchmark runs.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(fd_, 64) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(fd_); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  bool ready() const { return port_ != 0; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// One whole frame of an empty world while `state.range(0)` requests are in
// flight: the web client's pump must never hold the frame up.
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
  SilentListener listener;
  if (!listener.ready()) {
    state.SkipWithError("no loopback port");
    return;
  }
  engine::Engine engine;
  std::vector<std::shared_ptr<engine::WebRequest>> requests;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto request = engine::WebRequest::Post(listener.Url(), R"({"projectId":"p"})");
    request->headers = {{"Content-Type", "application/json;charset=utf-8"}};
    engine.Web().Send(request);
    requests.push_back(request);
  }
  for (int i = 0; i < 5; ++i) engine.Frame();  // connected and sent
  for (auto _ : state) engine.Frame();
  if (engine.Web().InFlight() != size_t(state.range(0))) state.SkipWithError("a request finished");
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(10);

}  // namespace
