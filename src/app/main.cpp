// The game's entry: reads the command line, starts the engine with the
// game's scenes and runs the frame loop.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/command_line.h"
#include "app/game_scenes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// With no limit, a headless run keeps to real time so it does not spin;
// the frames themselves still step the virtual clock.
void RunPaced(engine::Engine& engine) {
  using namespace std::chrono;
  const auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / engine::Time::TargetFrameRate()));
  auto next = steady_clock::now();
  while (!g_stop && !engine.QuitRequested()) {
    engine.Frame();
    next += frame;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::cerr << "game: " << error << " (see game --help)\n";
    return 2;
  }
  if (cl->help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (!cl->headless) {
    if (!HasDisplay())
      std::cerr << "game: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless.\n";
    else
      std::cerr << "game: this build has no window yet; running headless.\n";
  }

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  engine::Engine::Options options;
  options.dataDir = cl->dataDir;
  options.seed = cl->seed;
  engine::Engine engine(std::move(options));
  RegisterGameScenes(engine.Scenes());
  engine.Scenes().LoadSceneNow(kGameSceneName);

  if (cl->frames)
    engine.RunFrames(*cl->frames);
  else if (cl->seconds)
    engine.RunSeconds(*cl->seconds);
  else
    RunPaced(engine);
  return 0;
}
