#include "engine/component.h"

#include <typeinfo>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/type_name.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  SyncEnabledState();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SyncEnabledState() {
  bool want = IsActiveAndEnabled() && !destroy_pending_;
  if (want == delivered_enabled_) return;
  delivered_enabled_ = want;
  Guarded([&] {
    if (want)
      OnEnable();
    else
      OnDisable();
  });
}

void Component::Guarded(const std::function<void()>& hook) {
  try {
    hook();
  } catch (const std::exception& e) {
    Log::Exception(e.what());
  }
}

std::string Component::TypeName() const { return ReadableTypeName(typeid(*this)); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  return Engine::Get().Routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& handle) { Engine::Get().Routines().Stop(handle); }

void Component::StopAllCoroutines() { Engine::Get().Routines().StopAll(this); }

}  // namespace engine
