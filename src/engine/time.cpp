/*
 * Holds the arithmetic for one frame of time, and the Time functions that read and change the
 * engine's TimeState, narrowing its doubles to float. RealtimeSinceStartup asks the clock itself,
 * so two calls within one frame can differ.
 */
#include "engine/time.h"

#include "engine/engine.h"

namespace engine {

double RealClock::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void TimeState::Advance(double now) {
  unscaledDelta = now - lastNow;
  // A clock that steps back gives a zero-length frame, so unscaledTime does not shrink.
  if (unscaledDelta < 0) unscaledDelta = 0;
  lastNow = now;
  delta = unscaledDelta * timeScale;
  unscaledTime += unscaledDelta;
  time += delta;
  realtime = now;
  ++frameCount;
}

namespace {
TimeState& State() { return Engine::Get().TimeData(); }
}  // namespace

float Time::DeltaTime() { return static_cast<float>(State().delta); }
float Time::UnscaledDeltaTime() { return static_cast<float>(State().unscaledDelta); }
float Time::TimeSinceStart() { return static_cast<float>(State().time); }
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Engine::Get().GetClock().Now()); }
int64_t Time::FrameCount() { return State().frameCount; }
float Time::TimeScale() { return State().timeScale; }
// Negative scales become 0, so scaled time can stop but not reverse.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Time::VSyncCount() { return State().vSyncCount; }
void Time::SetVSyncCount(int count) { State().vSyncCount = count; }

}  // namespace engine
