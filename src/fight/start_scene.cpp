/*
 * Carries the game from launch to the main page behind a loading bar. Start prepares the canvas
 * and opens the content bundle, or goes straight on if the fight scene was visited before;
 * PreloadRoles then loads the tables and one hero per frame. The two halves meet in doneSteps and
 * roleSteps: the loading side raises them, and Update turns them into the bar and ends the
 * loading.
 */
#include "fight/start_scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <sstream>

#include "app/current_bundle_version.h"
#include "app/game_manager.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fight/show_info_page.h"
#include "framework/always_ad_here.h"
#include "framework/ui_manager.h"

namespace {

constexpr const char* kAbVersionKey = "ABVERSION";
constexpr int kAbBuckets = 9;

void AddUnique(std::vector<int32_t>& ids, int32_t id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// "2026125" for 5 December 2026: the local date's numbers run together.
std::string LocalDateKey() {
  // tm counts years from 1900 and months from 0, hence the two corrections below.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900) + std::to_string(local.tm_mon + 1) +
         std::to_string(local.tm_mday);
}

}  // namespace

void StartScene::Start() {
  MatchCanvas();
  engine::Input::SetMultiTouchEnabled(false);
  shownProgress = 0;
  engine::Preferences& prefs = engine::Engine::Get().Prefs();
  // -1 marks a device without a bucket yet; the draw happens once and later starts keep it.
  if (prefs.GetInt(kAbVersionKey, -1) == -1) {
    const int bucket = engine::Engine::Get().Rng().Range(0, kAbBuckets);
    prefs.SetInt(kAbVersionKey, bucket);
    prefs.Save();
    engine::Log::Info("qorv abflag:" + std::to_string(bucket));
  }
  GameDataManager::Instance().abGroupLetter = "d";
  UIManager::Instance().RegisterScene(GetPageName());
  if (GameManager::Instance().fightSceneVisited) {
    // Stands in for the step OnBundleLoaded would count; without it the total would never be
    // reached.
    ++doneSteps;
    StartCoroutine(PreloadRoles());
  } else {
    StartCoroutine(ResourceLoader::Instance().LoadBundle([this] { OnBundleLoaded(); }));
  }
  CountStart();
}

void StartScene::MatchCanvas() {
  const float aspect =
      float(engine::Engine::Get().ScreenWidth()) / float(engine::Engine::Get().ScreenHeight());
  // Only ever raises the flag, so a value set beforehand survives. 1536x2048 gives 0.75 and counts
  // as a tablet, 1080x1920 gives about 0.56 and does not.
  if (aspect >= 0.75f) isTablet = true;
  if (isTablet) engine::Log::Info("11111shi ipa");
  // Width is matched for a tablet in a horizontal layout and for a phone in any other; the two
  // mixed cases match height.
  const bool matchWidth = isTablet == (orientation == LayoutOrientation::Horizontal);
  for (engine::GameObject* o = gameObject(); o; o = o->parent())
    if (auto* scaler = o->GetComponent<engine::CanvasScaler>()) {
      scaler->matchWidthOrHeight = matchWidth ? 0.0f : 1.0f;
      return;
    }
}

// The version is part of the key, so each version counts its starts from zero.
void StartScene::CountStart() {
  engine::Preferences& prefs = engine::Engine::Get().Prefs();
  const std::string startTimes = "start_times" + std::string(CurrentBundleVersion::version);
  prefs.SetInt(startTimes, prefs.GetInt(startTimes, 0) + 1);
  prefs.SetInt("isfirst", 0);
  prefs.SetInt(LocalDateKey(), 0);
}

void StartScene::OnBundleLoaded() {
  // A bundle that did not open leaves nothing to load from: say so on the
  // loading view rather than wait forever.
  if (!ResourceLoader::Instance().contentBundle()) {
    // doneSteps is not raised on this path, so Update never finishes and the message stays on
    // view.
    ShowLoadFailed();
    return;
  }
  ++doneSteps;
  StartCoroutine(PreloadRoles());
}

void StartScene::ShowLoadFailed() {
  engine::GameObject* hint = loadingNode ? loadingNode->Find("hint") : nullptr;
  if (auto* text = hint ? hint->GetComponent<engine::Text>() : nullptr) text->SetText(kLoadFailedText);
}

engine::Routine StartScene::PreloadRoles() {
  // The bar shows each counted step for a frame at least, the bundle's too.
  co_await engine::NextFrame();
  GameDataManager::Instance().LoadTables();
  const std::vector<int32_t> actorList = CollectRoleIds();
  // Set before the step is counted, with no yield between, so Update cannot see all fixed steps
  // done while the hero count is still missing.
  roleSteps = int32_t(actorList.size());
  ++doneSteps;
  co_await engine::NextFrame();
  for (int32_t heroId : actorList) {
    PreloadRole(heroId);
    ++doneSteps;
    co_await engine::NextFrame();
  }
}

// Ids from the saved board and the stage, without duplicates, so each hero is one step. Without a
// stage row the board's ids alone are returned.
std::vector<int32_t> StartScene::CollectRoleIds() {
  GameDataManager& data = GameDataManager::Instance();
  std::vector<int32_t> ids;
  for (const auto& [cell, heroId] : data.userData.board) AddUnique(ids, heroId);
  const StageData* stage = data.GetStageData(data.userData.stage);
  if (!stage) {
    engine::Log::Error("loading: stage " + std::to_string(data.userData.stage) + " has no StageData row");
    return ids;
  }
  std::stringstream list(stage->roleIds);
  for (std::string part; std::getline(list, part, ',');) {
    // stoi throws on text without a leading number and on overflow; only that entry is dropped.
    try {
      AddUnique(ids, std::stoi(part));
    } catch (const std::exception&) {
      engine::Log::Error("loading: stage " + std::to_string(stage->ID) + " lists hero \"" + part +
                         "\", skipped");
    }
  }
  return ids;
}

// An unknown hero is only logged. The caller counts its step all the same, so loading still
// completes.
void StartScene::PreloadRole(int32_t heroId) {
  GameDataManager& data = GameDataManager::Instance();
  if (const RoleData* row = data.GetRoleData(heroId))
    data.PreloadModel(row->model);
  else
    engine::Log::Error("loading: hero " + std::to_string(heroId) + " has no RoleData row, skipped");
}

void StartScene::Update() {
  elapsed += engine::Time::DeltaTime();
  const float ratio = float(doneSteps) / float(fixedSteps + roleSteps);
  // The ratio can fall once roleSteps is known: with 2 fixed steps, 1 of 2 is 0.5, but with six
  // heroes 2 of 8 is 0.25. The bar then waits at 0.5 instead of jumping back.
  if (ratio >= shownProgress) shownProgress = ratio;
  const float shown = std::min(shownProgress, 1.0f);
  if (progress) progress->SetFillAmount(shown);
  if (loadingPercent) loadingPercent->SetText(std::to_string(std::lround(shown * 100)) + "%");
  // Fast loading still waits for minLoadTime. Update keeps running afterwards, so loadFinished
  // stops the page from being pushed again.
  if (elapsed >= minLoadTime && doneSteps >= fixedSteps + roleSteps && !loadFinished) {
    loadFinished = true;
    FinishLoading();
  }
}

// The page is pushed before the loading view is hidden, which leaves no gap between the two.
void StartScene::FinishLoading() {
  UIManager::Instance().PushPage<ShowInfoPage>();
  if (loadingNode) loadingNode->SetActive(false);
  if (AlwaysAdHere* sound = AlwaysAdHere::GetInstance()) sound->ResumeMusic("Audio/Music/Music.mp3");
}

void StartScene::ClickedAnyWhere() { engine::Log::Info("qorv ad ClickedAnyWhere"); }
