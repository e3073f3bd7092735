#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

class TweenManager;
class AudioDevice;
class AudioToolkit;
class Preferences;
class StoreMedium;
class Random;
class Application;
class EventSystem;
class Renderer;
class UiSystem;
class WorldRenderer;
class Physics;
class WebClient;

// One running engine: the world, its scenes, time, routines, tweens and the
// process services. Exactly one is current at a time; the engine's static
// facades (Time, Tween, GameObject::Create, ...) reach it through Get().
//
// One frame, in this order:
//   1. the clock steps, Time takes the new deltas, the audio device
//      retires the voices that have played out, and the web client
//      completes the requests that have finished;
//   2. input: the pointer's new state, the canvases fitted to the screen,
//      pointer events, then the input steps of systems  (Phase::Input)
//   3. Start of components that have not started yet;
//   4. Update;
//   5. routines whose wait is over resume;
//   6. tweens step;
//   7. animators, whose clip events fire here          (Phase::Animate)
//   8. LateUpdate, then the late steps of systems      (Phase::Late)
//   9. deferred destroys, then a pending scene load;
//  10. render, when there is a renderer and the frame is wanted: the render
//      steps of systems (the world), then the interface over them
//                                                       (Phase::Render)
class Engine {
 public:
  struct Options {
    // Null: a virtual clock at 1/45 s per frame.
    std::unique_ptr<Clock> clock;
    std::string appIdentifier = "com.example.mergefight";
    std::string version = "1.0.1";
    // Empty: $XDG_DATA_HOME/<identifier>, or ~/.local/share/<identifier>.
    std::string dataDir;
    std::optional<uint64_t> seed;  // none: seeded from the clock
    // Where the preferences file is kept; null: on disk, saved durably.
    std::shared_ptr<StoreMedium> store;
    // Auto: SDL_mixer when a sound card opens, else recording.
    enum class AudioMode { Recording, Auto };
    AudioMode audio = AudioMode::Recording;
  };

  enum class Phase { Input, Animate, Late, Render };

  Engine();
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool HasCurrent();

  void Frame();
  void RunFrames(int64_t count);
  // Runs frames until this much time has passed on the engine's clock.
  void RunSeconds(double seconds);

  // A system's step in one of the phases; steps run in the order added.
  void AddFrameStep(Phase phase, std::function<void()> step);

  // The application lost or regained focus.
  void SetFocus(bool hasFocus);
  bool HasFocus() const { return hasFocus_; }

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  World& GetWorld() { return *world_; }
  SceneManager& Scenes() { return *scenes_; }
  RoutineScheduler& Routines() { return *routines_; }
  TweenManager& Tweens() { return *tweens_; }
  Preferences& Prefs() { return *prefs_; }
  Random& Rng() { return *random_; }
  Application& App() { return *app_; }
  InputState& GetInput() { return input_; }
  UiSystem& Ui() { return *ui_; }
  EventSystem& Events() { return *events_; }
  WorldRenderer& GetWorldRenderer() { return *worldRenderer_; }
  Physics& GetPhysics() { return *physics_; }
  AudioDevice& Audio() { return *audio_; }
  AudioToolkit& AudioKit() { return *audioKit_; }
  WebClient& Web() { return *web_; }
  // Where frames are drawn; none by default. Not owned.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* GetRenderer() const { return renderer_; }
  // A run that saves only some frames draws only those: a frame is drawn
  // when `wanted` says so at its end (none: every frame).
  void DrawOnlyWhen(std::function<bool()> wanted) { drawWanted_ = std::move(wanted); }
  // Draws now when the last frame was not drawn, so that a snapshot shows
  // what the game shows.
  void DrawSkippedFrame();
  // The screen in pixels; the renderer's size when there is one.
  int ScreenWidth() const;
  int ScreenHeight() const;
  void SetScreenSize(int width, int height) { screenWidth_ = width, screenHeight_ = height; }
  Color clearColor{0.08f, 0.09f, 0.12f, 1};
  Clock& GetClock() { return *clock_; }
  // The clock as a virtual one, or null on a real clock.
  VirtualClock* GetVirtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }
  TimeState& TimeData() { return time_; }
  // The device's wall clock in whole seconds since 1970-01-01 UTC: the
  // system clock, or the time a test has set (a player away for hours, a
  // clock turned back), which then stands until set again.
  int64_t UnixTime() const;
  static int64_t SystemUnixTime();
  // Nullopt gives the system clock back.
  void SetUnixTime(std::optional<int64_t> seconds) { unixTimeOverride_ = seconds; }

 private:
  void RunSteps(Phase phase);
  void Render();
  void Draw();

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  // Declared in dependency order: later members may use earlier ones while
  // being destroyed.
  std::unique_ptr<Application> app_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<AudioToolkit> audioKit_;
  std::unique_ptr<WebClient> web_;
  InputState input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<WorldRenderer> worldRenderer_;
  std::unique_ptr<Physics> physics_;
  Renderer* renderer_ = nullptr;
  std::function<bool()> drawWanted_;
  bool frameSkipped_ = false;
  int screenWidth_ = 720, screenHeight_ = 1280;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::pair<Phase, std::function<void()>>> steps_;
  std::optional<int64_t> unixTimeOverride_;
  bool hasFocus_ = true;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
