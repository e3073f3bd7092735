#include "app/run_loop.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include <SDL.h>
#include <unistd.h>

#include "app/game_manager.h"
#include "app/game_scenes.h"
#include "app/game_setup.h"
#include "engine/application.h"
#include "engine/audio/audio_device.h"
#include "engine/assets.h"
#include "engine/automation/script_runner.h"
#include "engine/automation/ui_dump.h"
#include "engine/content_listing.h"
#include "engine/data_folder_lock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform/window.h"
#include "engine/render/sdl_renderer.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "host/desktop_host.h"
#include "services/build_settings.h"

namespace {

constexpr const char* kWindowTitle = "Merge & Fight";
constexpr int kReferenceWidth = 720, kReferenceHeight = 1280;
// Frames drawn before each one a snapshot saves: how the renderer copies a
// picture depends on the frames just before, and with these the snapshot
// matches one of a run that draws every frame.
constexpr int kDrawnBeforeSnapshot = 3;

volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_looping = 0;

// The frame loop ends at the next frame, as a quit does. Before the loop
// runs, or at a second signal, nothing would look at the flag, so the
// process ends at once: the stores are written atomically either way.
void OnStopSignal(int signal) {
  if (!g_looping || g_stop) _exit(128 + signal);
  g_stop = 1;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// Sleeps until the next frame is due. A frame more than one frame late
// starts a new schedule instead of rushing the next ones to catch up.
class FrameLimiter {
 public:
  void Wait(int framesPerSecond) {
    using namespace std::chrono;
    auto now = steady_clock::now();
    if (framesPerSecond <= 0) {
      next_ = now;
      return;
    }
    auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / framesPerSecond));
    next_ += period;
    if (now - next_ > period)
      next_ = now;
    else
      std::this_thread::sleep_until(next_);
  }

 private:
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// The window and what draws into it, or nothing (with the reason printed)
// when the run is to be headless.
struct Display {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::SdlRenderer> renderer;
};

Display OpenDisplay(const CommandLine& cl) {
  Display d;
  if (cl.headless) return d;
  if (!HasDisplay()) {
    std::cerr << "game: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless.\n";
    return d;
  }
  engine::Window::Options options;
  options.title = kWindowTitle;
  options.referenceWidth = kReferenceWidth, options.referenceHeight = kReferenceHeight;
  if (cl.windowSize) options.width = cl.windowSize->width, options.height = cl.windowSize->height;
  std::string error;
  d.window = engine::Window::Open(options, error);
  if (d.window) d.renderer = engine::SdlRenderer::ForWindow(d.window->Handle(), error);
  if (!d.renderer) {
    std::cerr << "game: " << error << "; running headless.\n";
    d.window.reset();
  }
  return d;
}

// The clock's time at which a run ends.
double EndOf(engine::Engine& engine, const CommandLine& cl) {
  return cl.seconds ? engine.GetClock().Now() + *cl.seconds : std::numeric_limits<double>::infinity();
}

// Headless runs with a limit go as fast as they can; every other run keeps
// to real time so that it does not spin.
void RunFrames(engine::Engine& engine, engine::Window* window, const CommandLine& cl, double end) {
  const bool paced = window || (!cl.frames && !cl.seconds);
  FrameLimiter limiter;
  const GameManager& game = GameManager::Instance();
  for (int64_t n = 0; !g_stop && !engine.QuitRequested() && game.startUpFailure.empty(); ++n) {
    // A small tolerance so that 45 steps of 1/45 s make one second.
    if ((cl.frames && n >= *cl.frames) || engine.GetClock().Now() + 1e-9 >= end) break;
    if (window) window->PumpEvents(engine);
    if (engine.QuitRequested()) break;
    engine.Frame();
    if (paced) limiter.Wait(engine::Time::TargetFrameRate());
  }
}

// A start that cannot go on: one line on the console and, where a window
// would open, a message box, so a player never faces an empty window.
int StopStartUp(const CommandLine& cl, const std::string& message) {
  std::cerr << "game: " << message << "\n";
  if (!cl.headless && HasDisplay())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kWindowTitle, message.c_str(), nullptr);
  return 2;
}

// A window shows each ad for the player to answer unless --ads fixes the
// outcome; a headless run answers at once, with a reward by default.
std::shared_ptr<host::DesktopHost> InstallHost(engine::Engine& engine, engine::Window* window,
                                               const CommandLine& cl) {
  host::DesktopHostOptions options;
  if (!cl.ads.empty())
    options.ads = *host::AdPolicyFromName(cl.ads);
  else
    options.ads = window ? host::AdPolicy::Overlay : host::AdPolicy::Auto;
  options.window = window;
  options.online = !cl.offline;
  options.device = BuildSettings::Get().device;
  return host::InstallDesktopHost(engine, std::move(options));
}

// The content folder the build writes beside the executable.
std::string DefaultContentDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "content" : (exe.parent_path() / "content").string();
}

}  // namespace

int RunGame(const CommandLine& cl) {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  g_looping = 0;

  std::optional<engine::ScriptRunner> script;
  if (!cl.script.empty()) {
    std::string error;
    script = engine::ScriptRunner::Load(cl.script, error);
    if (!script) {
      std::cerr << "game: " << error << "\n";
      return 2;
    }
  }

  const std::string content = cl.contentDir.empty() ? DefaultContentDir() : cl.contentDir;
  if (!std::filesystem::is_directory(std::filesystem::path(content) / "resources")) {
    std::cerr << "game: no compiled content in " << content
              << " (build the 'content' target or give --content-dir)\n";
    return 2;
  }
  if (const std::string damage = engine::ContentListing::Check(content); !damage.empty())
    return StopStartUp(cl, "the content in " + content + " is damaged: " + damage);

  Display display = OpenDisplay(cl);
  std::unique_ptr<engine::SdlRenderer> offscreen;
  if (!display.renderer && (!cl.snapshot.empty() || script)) {
    offscreen = engine::SdlRenderer::Offscreen(kReferenceWidth, kReferenceHeight);
    if (!offscreen) return 1;
  }
  engine::SdlRenderer* renderer = display.renderer ? display.renderer.get() : offscreen.get();

  // A played build logs errors and exceptions only, as a release build does.
  engine::Log::PassErrorsOnly();
  // The build's settings name the application, which places its data folder.
  engine::Resources::SetRoot(content + "/resources");
  engine::Engine::Options options;
  if (const std::string& id = BuildSettings::Get().applicationIdentifier; !id.empty())
    options.appIdentifier = id;
  // A window plays sound; a headless run records it.
  if (display.window) {
    options.clock = std::make_unique<engine::RealClock>();
    options.audio = engine::Engine::Options::AudioMode::Auto;
  }
  options.dataDir = cl.dataDir;
  options.seed = cl.seed;
  std::string error;
  const std::string dataDir = engine::Application(options.appIdentifier, "", cl.dataDir).PersistentDataPath();
  const auto lock = engine::DataFolderLock::Acquire(dataDir, error);
  if (!lock) {
    std::cerr << "game: " << error << "\n";
    return 2;
  }
  engine::Engine engine(std::move(options));
  if (display.window && dynamic_cast<engine::RecordingDevice*>(&engine.Audio()))
    std::cerr << "game: no sound device could be opened; playing silent.\n";
  engine.App().SetContentPath(content);
  engine.SetRenderer(renderer);
  InstallGame(engine);
  const auto host = InstallHost(engine, display.window.get(), cl);
  const std::string scene = cl.scene.empty() ? kGameSceneName : cl.scene;
  try {
    if (!engine.Scenes().HasScene(scene)) {
      std::cerr << "game: there is no scene '" << scene << "'\n";
      return 2;
    }
    engine.Scenes().LoadSceneNow(scene);
  } catch (const engine::AssetError& e) {
    return StopStartUp(cl, std::string("the content cannot be loaded: ") + e.what());
  } catch (const engine::TemplateError& e) {
    return StopStartUp(cl, std::string("the content cannot be loaded: ") + e.what());
  }

  std::optional<engine::UiDump> dump;
  if (!cl.uiDump.empty()) {
    dump.emplace(cl.uiDump);
    dump->Attach(engine);
  }
  if (script) script->Attach(engine);
  const double end = EndOf(engine, cl);
  // Off-screen, only the frames a snapshot saves are drawn, and a few before
  // each, so a scripted run goes about as fast as a plain headless one.
  if (offscreen)
    engine.DrawOnlyWhen([&] {
      const double step = engine.GetVirtualClock()->Step();
      const bool nearEnd =
          !cl.snapshot.empty() &&
          ((cl.frames && *cl.frames - engine.TimeData().frameCount <= kDrawnBeforeSnapshot) ||
           (cl.seconds && engine.GetClock().Now() + step * kDrawnBeforeSnapshot + 1e-9 >= end));
      return nearEnd || (script && script->FramesToSnapshot(engine.TimeData().unscaledTime, step,
                                                            kDrawnBeforeSnapshot + 1) > 0);
    });

  g_looping = 1;
  RunFrames(engine, display.window.get(), cl, end);
  if (const std::string& failure = GameManager::Instance().startUpFailure; !failure.empty())
    return StopStartUp(cl, "the game cannot start: " + failure);
  if (script && !script->Error().empty()) {
    std::cerr << "game: " << script->Error() << "\n";
    return 1;
  }
  if (!cl.snapshot.empty()) {
    engine.DrawSkippedFrame();
    if (!renderer->SaveSnapshot(cl.snapshot)) return 1;
  }
  return 0;
}
