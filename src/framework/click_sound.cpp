#include "framework/click_sound.h"

#include "engine/delegate.h"
#include "engine/input.h"
#include "framework/event_center.h"
#include "framework/sound_manager.h"

void ClickSound::Init() {
  EventCenter::AddListener(FrameworkEvent::OnMouseClickDown,
                           engine::Delegate<>(this, &ClickSound::OnClickDown));
}

void ClickSound::OnClickDown() { SoundManager::Instance().PlaySound(SoundId::click); }

void MouseClickSender::Update() {
  if (engine::Input::GetMouseButtonDown(0)) EventCenter::Broadcast(FrameworkEvent::OnMouseClickDown);
}
