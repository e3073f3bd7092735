#include "fight/start_scene.h"

#include <algorithm>
#include <cmath>

#include "app/game_manager.h"
#include "app/game_scenes.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "fight/board_hero.h"
#include "framework/game_utils.h"
#include "framework/ui_manager.h"

void StartScene::Start() {
  UIManager::Instance().RegisterScene(GetPageName());
  actorRoot_ = engine::Engine::Get().GetWorld().Find("actorNode");
  if (returnBtn) returnBtn->onClick.AddListener(engine::Delegate<>(this, &StartScene::ReturnToMergeWorld));
  if (ResourceLoader::Instance().contentBundle()) {
    OnBundleLoaded();
  } else {
    StartCoroutine(ResourceLoader::Instance().LoadBundle([this] { OnBundleLoaded(); }));
  }
}

void StartScene::OnBundleLoaded() {
  ++doneSteps_;
  if (!ResourceLoader::Instance().contentBundle()) return;  // the loader has said why
  GameDataManager::Instance().LoadTables();
  ++doneSteps_;
  ShowBoard();
}

void StartScene::Update() {
  elapsed_ += engine::Time::DeltaTime();
  const float ratio = float(doneSteps_) / float(kFixedSteps + boardSteps_);
  shownProgress_ = std::max(shownProgress_, ratio);
  const float shown = std::min(shownProgress_, 1.0f);
  if (progress) progress->SetFillAmount(shown);
  if (loadingPercent) loadingPercent->SetText(std::to_string(std::lround(shown * 100)) + "%");
  if (!finished_ && elapsed_ >= kMinLoadSeconds && doneSteps_ >= kFixedSteps + boardSteps_) {
    finished_ = true;
    if (loadingNode) loadingNode->SetActive(false);
  }
}

void StartScene::ShowBoard() {
  GameDataManager& data = GameDataManager::Instance();
  GameUtils::LoadStageScene();
  if (const StageData* stage = data.GetStageData(data.userData.stage))
    SpawnSide(data.GetStageLayout(*stage), true);
  SpawnSide(data.userData.board, false);
  ++doneSteps_;
}

void StartScene::SpawnSide(const std::map<int32_t, int32_t>& board, bool isEnemy) {
  for (const auto& [cell, heroId] : board) SpawnRole(cell, heroId, isEnemy);
}

void StartScene::SpawnRole(int32_t cell, int32_t heroId, bool isEnemy) {
  GameDataManager& data = GameDataManager::Instance();
  const RoleData* row = data.GetRoleData(heroId);
  auto model = row ? data.GetModel(row->model) : nullptr;
  if (!model) {
    engine::Log::Error("board: hero " + std::to_string(heroId) + " on cell " + std::to_string(cell) +
                       (row ? " has no model \"" + row->model + "\"" : " has no RoleData row") + ", skipped");
    return;
  }
  PlaceBoardHero(model->Instantiate(actorRoot_), *row, isEnemy, cell);
}

void StartScene::ReturnToMergeWorld() {
  GameDataManager::Instance().roles.clear();
  GameDataManager::Instance().enemyRoles.clear();
  GameManager::Instance().fightSceneVisited = true;
  engine::Engine::Get().Scenes().LoadScene(kGameSceneName);
}
