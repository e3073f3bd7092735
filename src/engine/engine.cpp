/*
 * Builds the engine's services, runs them in a fixed order each frame and tears them down again.
 * Frame reads the clock and input, lets the world, routines and tweens advance, carries out
 * destroys and scene loads, and ends in Render. Systems hook in through AddFrameStep, whose steps
 * RunSteps picks out by phase. Render may skip the drawing, and DrawSkippedFrame makes up for it
 * later.
 */
#include "engine/engine.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/application.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_toolkit.h"
#include "engine/engine_types.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "engine/web_client.h"
#include "engine/world/physics.h"
#include "engine/world/world_pointer.h"
#include "engine/world/world_renderer.h"

namespace engine {
namespace {
// The engine that Get returns. Each engine remembers the one before it and puts it back when
// destroyed, so engines must end in the reverse order of their creation.
Engine* g_current = nullptr;
}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<VirtualClock>()),
      previous_(g_current) {
  // Set before anything else is built, so that code reached from the lines below can already call
  // Get.
  g_current = this;
  RegisterEngineTypes();
  // Gives the first Advance a starting point, so the first delta counts from the engine's
  // creation.
  time_.lastNow = clock_->Now();
  app_ = std::make_unique<Application>(options.appIdentifier, options.version, options.dataDir);
  random_ = std::make_unique<Random>(options.seed ? *options.seed : Random::SeedFromClock());
  prefs_ = std::make_unique<Preferences>(app_->PreferencesPath(), std::move(options.store));
  routines_ = std::make_unique<RoutineScheduler>();
  tweens_ = std::make_unique<TweenManager>();
  audio_ = options.audio == Options::AudioMode::Auto ? AudioDevice::OpenSpeakers()
                                                     : std::make_unique<RecordingDevice>();
  // The toolkit is given a reference to the device, so the device must be created first and
  // outlive it.
  audioKit_ = std::make_unique<AudioToolkit>(*audio_);
  web_ = std::make_unique<WebClient>();
  ui_ = std::make_unique<UiSystem>();
  events_ = std::make_unique<EventSystem>();
  // Only the front interface hit is passed on; an empty RaycastHit means nothing was hit.
  events_->AddRaycaster([this](Vector2 point) {
    auto hits = ui_->Raycast(point);
    return hits.empty() ? EventSystem::RaycastHit{} : EventSystem::RaycastHit{hits.front().object, {}};
  });
  events_->AddRaycaster(RaycastWorldPointer);
  worldRenderer_ = std::make_unique<WorldRenderer>();
  physics_ = std::make_unique<Physics>();
  // The renderer is looked up when the step runs, since none is set yet. This phase runs only from
  // Draw, whose two callers have checked for null.
  AddFrameStep(Phase::Render, [this] { worldRenderer_->Render(*renderer_); });
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>();
  AddFrameStep(Phase::Animate, AnimatorSystem::Step);
}

Engine::~Engine() {
  // Objects go first, with their hooks, while every service still stands.
  scenes_.reset();
  // Destroyed while the world is still reachable, so OnDestroy hooks may use it.
  for (Scene* scene : {&world_->ActiveScene(), &world_->PersistentScene()})
    for (GameObject* root : scene->GetRootGameObjects()) world_->QueueDestroy(root);
  // QueueDestroy only marks the objects. They are destroyed here, before the world goes.
  world_->FlushDestroys();
  world_.reset();
  tweens_.reset();
  routines_.reset();
  g_current = previous_;
}

Engine& Engine::Get() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::AddFrameStep(Phase phase, std::function<void()> step) {
  steps_.emplace_back(phase, std::move(step));
}

void Engine::RunSteps(Phase phase) {
  for (size_t i = 0; i < steps_.size(); ++i)
    if (steps_[i].first == phase) steps_[i].second();
}

void Engine::Frame() {
  clock_->BeginFrame();
  time_.Advance(clock_->Now());
  audio_->Update(clock_->Now());
  web_->Pump();
  input_.BeginFrame();
  app_->PollUrlOpeners();
  ui_->Layout(ScreenWidth(), ScreenHeight());
  events_->Process(input_);
  RunSteps(Phase::Input);
  world_->RunStarts();
  world_->RunUpdates();
  routines_->Step();
  tweens_->Step();
  RunSteps(Phase::Animate);
  world_->RunLateUpdates();
  RunSteps(Phase::Late);
  // Destroys come before the pending load, so objects given up this frame are gone when the new
  // scene arrives.
  world_->FlushDestroys();
  scenes_->ApplyPendingLoad();
  // What this frame created (a page opened by a button, a loaded scene)
  // starts before it is first drawn, so it never shows its template's
  // placeholders for a frame.
  world_->RunStarts();
  Render();
}

void Engine::Render() {
  if (!renderer_) return;
  // The skip is remembered for DrawSkippedFrame. Without a drawWanted_ function no frame is
  // skipped.
  frameSkipped_ = drawWanted_ && !drawWanted_();
  if (!frameSkipped_) Draw();
}

void Engine::DrawSkippedFrame() {
  if (!renderer_ || !frameSkipped_) return;
  // Cleared first, so a second call before the next frame draws nothing.
  frameSkipped_ = false;
  Draw();
}

void Engine::Draw() {
  // Laid out again because updates since the layout in Frame may have changed the interface, or
  // the screen size.
  ui_->Layout(ScreenWidth(), ScreenHeight());
  renderer_->BeginFrame(clearColor);
  RunSteps(Phase::Render);
  ui_->Render(*renderer_);
  renderer_->EndFrame();
}

int64_t Engine::UnixTime() const { return unixTimeOverride_ ? *unixTimeOverride_ : SystemUnixTime(); }

int64_t Engine::SystemUnixTime() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}

int Engine::ScreenWidth() const { return renderer_ ? renderer_->Width() : screenWidth_; }
int Engine::ScreenHeight() const { return renderer_ ? renderer_->Height() : screenHeight_; }

void Engine::RunFrames(int64_t count) {
  // Quit is looked at between frames, so a frame that asks for it still runs to its end.
  for (int64_t i = 0; i < count && !quitRequested_; ++i) Frame();
}

void Engine::RunSeconds(double seconds) {
  const double end = clock_->Now() + seconds;
  // A small tolerance so that 45 steps of 1/45 s make one second.
  while (!quitRequested_ && clock_->Now() + 1e-9 < end) Frame();
}

void Engine::SetFocus(bool hasFocus) {
  // Only a change is broadcast. Focus starts as true, so a first SetFocus(true) does nothing.
  if (hasFocus == hasFocus_) return;
  hasFocus_ = hasFocus;
  world_->BroadcastFocus(hasFocus);
}

}  // namespace engine
