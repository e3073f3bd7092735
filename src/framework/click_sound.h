#pragma once

#include "engine/component.h"
#include "framework/singleton.h"

// The merge world's click: SoundId::click on every
// FrameworkEvent::OnMouseClickDown.
class ClickSound : public Singleton<ClickSound> {
 public:
  // Listens for the process's life; call once.
  void Init();
  void OnClickDown();
};

// Sends FrameworkEvent::OnMouseClickDown on every pointer press while it is
// active; the engine's input itself sends no events on the bus.
class MouseClickSender : public engine::Component {
 public:
  void Update() override;
};
