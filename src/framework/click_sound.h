#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "framework/singleton.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine

// The merge world's click: SoundId::click on every
// FrameworkEvent::OnMouseClickDown. It also holds a burst effect at the
// pointer (a ring, a centre and flying sparks) for a scene that gives it
// its images; nothing in the game does yet.
class ClickSound : public Singleton<ClickSound> {
 public:
  engine::Weak<engine::GameObject> burstRoot;
  engine::Weak<engine::Image> ringImage;
  engine::Weak<engine::Image> centerImage;
  std::vector<engine::Weak<engine::Image>> particleImages;
  engine::Weak<engine::Camera> uiCamera;
  engine::RoutineHandle burstRoutine;

  // Listens for the process's life; call once.
  void Init();
  void OnClickDown();

  // One burst at the pointer: the ring and the centre grow to full size
  // over 1 s while the sparks fly out 150 to 250 units over 1.2 s; from
  // 0.7 s the ring and the centre fade out over 0.3 s, and from 0.85 s the
  // sparks over 0.15 s. Its tweens run on real time. Without a ring image
  // it does nothing.
  engine::Routine ClickBurstRoutine();

 private:
  // Where the pointer is, on the plane z = 0 of what uiCamera sees (the
  // screen point itself without a camera).
  engine::Vector3 PointerPoint() const;
};

// Sends FrameworkEvent::OnMouseClickDown on every pointer press while it is
// active; the engine's input itself sends no events on the bus.
class MouseClickSender : public engine::Component {
 public:
  void Update() override;
};
