/*
 * Runs the start-up sequence, measures time since the saved start, and keeps a bounded queue of
 * item pictures loaded. Init depends on its order: InitServices sets up the save manager before
 * any value is read from it. A std::exception thrown on the way ends up in startUpFailure, which
 * the run loop checks before every frame.
 */
#include "app/game_manager.h"

#include <algorithm>
#include <exception>

#include "app/main_entry.h"
#include "app/splash_panel.h"
#include "content/animal_tables.h"
#include "content/asset_loader_host.h"
#include "content/bundle_asset_loader.h"
#include "content/local_asset_loader.h"
#include "content/resource_manager.h"
#include "content/save_keys.h"
#include "content/save_manager.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "framework/click_sound.h"
#include "framework/panel_manager.h"
#include "merge/mix_manager.h"

int32_t GameManager::GetElapsedSeconds() const { return GetElapsedSeconds(std::chrono::system_clock::now()); }

// Part seconds are dropped: 90.7 s gives 90. While startGameTime is still zero, the span counts
// from the clock's epoch.
int32_t GameManager::GetElapsedSeconds(TimePoint now) const {
  auto span = std::chrono::abs(now - startGameTime);
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(span).count());
}

void GameManager::Init() {
  try {
    PanelManager::Instance().Init();
    if (!inited) InitServices();
    SaveManager& save = SaveManager::Instance();
    praiseShown = save.Load(SaveKeys::SavePraiseShow, false);
    startGameTime = save.Load(SaveKeys::SaveStartGameTime, std::chrono::system_clock::now());
    guideDone = save.Load(SaveKeys::SaveIsGuide, false);
    // On a first run this stores the present moment that Load fell back to; later runs write the
    // same time back.
    save.Save(SaveKeys::SaveStartGameTime, startGameTime);
    save.Load<std::string>(SaveKeys::SavePlayerAB, "0");
    abGroup = "C";
    engine::Log::Info("A/B group: " + abGroup);
    if (inited)
      MainEntry::Instance().EnterMain();
    else
      PanelManager::Instance().OpenPanel<SplashPanel>();
    // Set last, because the choice of panel above needs the value from before this call.
    inited = true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("the start-up stopped: ") + e.what());
    startUpFailure = e.what();
  }
}

void GameManager::InitServices() {
  AssetLoaderHost::Instance().Init(std::make_unique<LocalAssetLoader>());
  AnimalTables::Instance().Init();
  SaveManager::Instance().Init();
  MixManager::Instance().Init();
  ClickSound::Instance().Init();
}

std::shared_ptr<engine::Sprite> GameManager::GetItemSprite(const std::string& name) {
  const std::string url = "Assets/GameAssets/item/" + name + ".png";
  std::shared_ptr<engine::Sprite> sprite = BundleAssetLoader::LoadAsset<engine::Sprite>(url);
  if (!sprite) return nullptr;
  // Each load takes a reference; a held picture keeps one. The counts are
  // read, not assumed: the resource layer may have been set up anew since.
  ResourceFramework::ResourceManager& resources = ResourceFramework::ResourceManager::Instance();
  auto references = [&](const std::string& held) {
    const auto found = resources.resources().find(held);
    return found == resources.resources().end() ? 0 : found->second->reference();
  };
  // A repeated request moves the url to the newest place and gives back the older reference: a
  // count of 1 becomes 2 by the load and 1 again here. A count of 1 at this point belongs to the
  // new load alone and must stay.
  if (auto held = std::find(heldItemPictures_.begin(), heldItemPictures_.end(), url);
      held != heldItemPictures_.end()) {
    heldItemPictures_.erase(held);
    if (references(url) > 1) resources.Unload(url);
  }
  heldItemPictures_.push_back(url);
  // One url is added per call, so dropping one is enough: the 49th entry pushes out the oldest.
  if (heldItemPictures_.size() > kHeldItemPictures) {
    if (references(heldItemPictures_.front()) > 0) resources.Unload(heldItemPictures_.front());
    heldItemPictures_.pop_front();
  }
  return sprite;
}
