#include "services/check_net_work_manager.h"

#include <exception>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "framework/panel_manager.h"
#include "merge/network_panel.h"

engine::AndroidJavaClass CheckNetWorkManager::GetPlayerClass() {
  if (!playerClass) playerClass.emplace(engine::JavaNames::InPackage(engine::JavaNames::kPlayerClass));
  return *playerClass;
}

engine::AndroidJavaObject CheckNetWorkManager::GetCurrentActivity() {
  if (!currentActivity)
    currentActivity = GetPlayerClass().GetStatic<engine::AndroidJavaObject>("currentActivity");
  return *currentActivity;
}

bool CheckNetWorkManager::IsNetworkConnected() {
  return GetCurrentActivity().Call<bool>("IsNetworkConnected");
}

void CheckNetWorkManager::CheckNetwork() {
  if (IsNetworkConnected())
    PanelManager::Instance().ClosePanel("NetWorkPanel");
  else
    PanelManager::Instance().OpenPanel<NetWorkPanel>();
}

void CheckNetWorkManager::Awake() {
  // The scene that holds the manager may load again; the first copy, which
  // survived, keeps polling alone.
  if (engine::Engine::Get().GetWorld().FindObjectsOfType<CheckNetWorkManager>().size() > 1) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  // Only the manager survives, not the rest of the scene it came in.
  gameObject()->SetParent(nullptr);
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void CheckNetWorkManager::Start() { StartCoroutine(Poll()); }

engine::Routine CheckNetWorkManager::Poll() {
  co_await engine::WaitSeconds(kFirstCheckSeconds);
  while (true) {
    // A host that fails one poll is asked again at the next, not given up on.
    try {
      CheckNetwork();
    } catch (const std::exception& e) {
      engine::Log::Exception(e.what());
    }
    co_await engine::WaitSeconds(kCheckIntervalSeconds);
  }
}
