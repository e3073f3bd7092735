/*
 * Takes the last sibling place again on every Update, because siblings added later would otherwise
 * cover it.
 */
#include "services/fake_banner.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"

void FakeBanner::Start() {
  if (!engine::Engine::Get().App().IsDebugBuild()) engine::GameObject::Destroy(gameObject());
}

void FakeBanner::Update() { gameObject()->SetAsLastSibling(); }
