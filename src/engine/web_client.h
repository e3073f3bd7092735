#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.h"

namespace engine {

// One HTTP request and, once it has finished, its outcome. Filled in by the
// caller, handed to WebClient::Send, then read on the main thread.
class WebRequest : public Waitable {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body);

  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  std::string uploadBody;
  int timeoutSeconds = 0;  // 0: no time-out

  bool isDone() const { return done_; }
  // The HTTP status of the answer; 0 when no answer arrived.
  int64_t responseCode() const { return responseCode_; }
  // The reply buffer.
  const std::string& text() const { return text_; }
  // Why no answer arrived (time-out, refused, certificate); empty otherwise.
  const std::string& error() const { return error_; }

  // Runs once on the main thread when the request finishes, in a frame after
  // the one that sent it; at once when it has already finished.
  void OnCompleted(std::function<void()> action);

  bool KeepWaiting() const override { return !done_; }

 private:
  friend class WebClient;
  void Finish(int64_t code, std::string error);

  bool done_ = false;
  int64_t responseCode_ = 0;
  std::string text_;
  std::string error_;
  std::vector<std::function<void()>> completed_;
};

// libcurl's multi interface, pumped once per frame by the engine, so no
// request ever blocks a frame and every completion runs on the main thread.
// Certificates are always checked against the system's store; a test adds
// its own authority through SetExtraCaFile.
class WebClient {
 public:
  WebClient();
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts the request; nothing about it completes before the next Pump.
  void Send(std::shared_ptr<WebRequest> request);
  // Moves the transfers on without waiting and completes the finished ones.
  void Pump();
  size_t InFlight() const { return transfers_.size(); }

  // An authority trusted besides the system's (a PEM file); empty for none.
  void SetExtraCaFile(std::string path) { extraCaFile_ = std::move(path); }
  const std::string& ExtraCaFile() const { return extraCaFile_; }

 private:
  struct Transfer;
  void Complete(void* easy, int result);

  void* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::string extraCaFile_;
};

}  // namespace engine
