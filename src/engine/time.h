#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Where the frame loop reads the time from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary origin; never goes backwards.
  virtual double Now() = 0;
  // Called once per frame before the loop reads Now(); a virtual clock
  // steps here, a real clock does nothing.
  virtual void BeginFrame() {}
};

class RealClock final : public Clock {
 public:
  double Now() override;

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// Advances by a fixed step each frame, so the same inputs give the same
// frames, and a two-minute flow runs in milliseconds.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double step = 1.0 / 45.0) : step_(step) {}
  double Now() override { return now_; }
  void BeginFrame() override { now_ += nextStep_ > 0 ? nextStep_ : step_; nextStep_ = 0; }

  double Step() const { return step_; }
  void SetStep(double seconds) { step_ = seconds; }
  // The next frame alone lasts this long (a stall, a long frame).
  void SetNextStep(double seconds) { nextStep_ = seconds; }
  // Time that passes outside the frame loop (the app in the background).
  void Advance(double seconds) { now_ += seconds; }

 private:
  double step_;
  double nextStep_ = 0;
  double now_ = 0;
};

// The frame's view of time. Scaled time stops at time scale 0; unscaled and
// real time do not.
class Time {
 public:
  static constexpr int kDefaultTargetFrameRate = 45;

  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeSinceStart();  // scaled game time
  static float UnscaledTime();
  static float RealtimeSinceStartup();
  static int64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();
  static void SetVSyncCount(int count);
};

// The data behind Time, owned by the engine and advanced by the frame loop.
struct TimeState {
  double delta = 0, unscaledDelta = 0;
  double time = 0, unscaledTime = 0;
  double realtime = 0;
  int64_t frameCount = 0;
  float timeScale = 1;
  int targetFrameRate = Time::kDefaultTargetFrameRate;
  int vSyncCount = 0;
  double lastNow = 0;

  // One frame: reads the clock and updates the deltas.
  void Advance(double now);
};

}  // namespace engine
