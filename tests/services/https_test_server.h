/*
 * Starts a Python HTTPS server as a child process and gives out its URLs, and runs engine frames
 * until a condition holds. The child reports its ports and CA file in one line on its standard
 * output, and its standard input stays open as long as the object lives. A server that did not
 * start leaves ready() false, so that is checked before a URL is used.
 */
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/web_client.h"

extern char** environ;

// The loopback HTTPS server of https_test_server.py, with its own authority
// made for this test; it ends when the object goes (its input closes).
class HttpsTestServer {
 public:
  HttpsTestServer() {
    // The process id and test name keep the folders of parallel runs apart.
    dir_ = std::filesystem::temp_directory_path() / ("https-" + std::to_string(getpid()) + "-" + Unique());
    std::filesystem::create_directories(dir_);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept its copy of this write end, its input would never end when the parent
    // closes its own.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = std::string(GAME_TESTS_DIR) + "/services/https_test_server.py";
    std::string folder = dir_.string();
    char* argv[] = {const_cast<char*>("python3"), script.data(), folder.data(), nullptr};
    // With pid_ left at 0 the destructor sends no signal; kill() with 0 would reach the whole
    // process group.
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // The parent must drop this end, or reading would never see end of file if the child exits
    // without a word.
    close(out[1]);
    input_ = in[1];
    // Blocks until the child has written its line or closed its output.
    ReadReady(fdopen(out[0], "r"));
  }
  ~HttpsTestServer() {
    // The input closes first and the process is reaped before its folder is removed.
    close(input_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
  }
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  bool ready() const { return port_ != 0; }
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string UntrustedUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(untrustedPort_) + path;
  }
  std::string ClosedUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(closedPort_) + path;
  }
  const std::string& caFile() const { return caFile_; }

 private:
  // GoogleTest has no current test during suite-wide setup, hence the fallback name.
  static std::string Unique() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "-" + info->name() : "suite";
  }
  void ReadReady(FILE* out) {
    char line[4096] = {};
    if (out && fgets(line, sizeof line, out)) {
      std::istringstream words(line);
      std::string ready;
      // A line such as "READY 4001 4002 4003 /tmp/ca.pem" fills the fields in this order; the path
      // ends at the first space.
      words >> ready >> port_ >> untrustedPort_ >> closedPort_ >> caFile_;
      if (ready != "READY") port_ = 0;
    }
    if (out) fclose(out);
  }

  std::filesystem::path dir_;
  pid_t pid_ = 0;
  int input_ = -1;
  int port_ = 0, untrustedPort_ = 0, closedPort_ = 0;
  std::string caFile_;
};

// Runs frames, with a short real pause between them so the loopback server
// can answer, until `done` holds; false when it still does not after a
// generous bound (the server's slowest reply is three seconds).
template <class Done>
bool RunFramesUntil(engine::Engine& engine, Done done) {
  // At most 3000 rounds of 5 ms, so at least 15 seconds pass before giving up. `done` is asked
  // before each frame, so none runs if it already holds.
  for (int i = 0; i < 3000 && !done(); ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Asked once more because the last frame may have fulfilled it; `done` must therefore bear
  // repeated calls.
  return done();
}
