#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_fixture.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "fight/role.h"
#include "fight/show_info_page.h"
#include "fight/start_scene.h"
#include "framework/game_utils.h"
#include "framework/ui_manager.h"

// The fight world's scene loaded headless on the compiled content, and its
// main page on an object of the scene's canvas with the board taken from
// the scene. Template parts a test needs are plain stand-ins: an animator
// on each enters a state named after the trigger it was given last.
class ShowInfoPageTest : public GameTest {
 protected:
  void SetUp() override {
    engine_.Scenes().LoadSceneNow(kStartSceneName);
    engine_.RunSeconds(StartScene::kMinLoadSeconds + 0.5);
    page_ = Page();
    Data().changeEffectTemplate =
        ResourceLoader::Instance().GetAsset<engine::Template>("Effect/change.prefab");
    Data().bornEffectTemplate = ResourceLoader::Instance().GetAsset<engine::Template>("Effect/born.prefab");
  }

  static GameDataManager& Data() { return GameDataManager::Instance(); }
  engine::GameObject* Find(const std::string& path) { return engine_.GetWorld().Find(path); }

  // The page the scene opened, or one made as the page layer would.
  ShowInfoPage* Page() {
    if (auto* open = dynamic_cast<ShowInfoPage*>(UIManager::Instance().FindActivePage("ShowInfoPage")))
      return open;
    auto* page =
        engine::GameObject::Create("ShowInfoPage", UIManager::GetCanvas())->AddComponent<ShowInfoPage>();
    page->actorRoot = Find("actorNode");
    for (int cell = 1; cell <= 15; ++cell)
      if (engine::GameObject* grid = page->actorRoot->Find("self/grid" + std::to_string(cell)))
        page->cellObjects[cell] = grid;
    return page;
  }

  // The record's stage and own board, both sides spawned from them.
  void Board(int32_t stage, std::map<int32_t, int32_t> board) {
    Data().userData.stage = stage;
    Data().userData.board = std::move(board);
    page_->RebuildBoard();
    engine_.RunFrames(1);
  }

  // Stand-ins for every purchase part, in place of the template's, hidden
  // but for `info`, so that a part shows only when the page shows it and
  // its animator tells which trigger it took last.
  void GivePurchaseParts() {
    for (engine::Button** button :
         {&page_->addShortGoldBtn, &page_->addShortAdBtn, &page_->addShortSuperAdBtn, &page_->addLongGoldBtn,
          &page_->addLongAdBtn, &page_->addLongSuperAdBtn, &page_->playBtn, &page_->handbookBtn,
          &page_->callHeroBtn, &page_->settingBtn, &page_->returnBtn})
      *button = Part("button")->AddComponent<engine::Button>();
    for (engine::GameObject** part :
         {&page_->shortProgress, &page_->longProgress, &page_->summonBtn, &page_->blackNode,
          &page_->moveAnimation, &page_->goldbg, &page_->diamondbg})
      *part = Part("part");
    page_->info = Part("info");
    for (engine::Text** label : {&page_->shortText, &page_->longText})
      *label = Part("label")->AddComponent<engine::Text>();
  }

  // The named parts that are shown, in this order, joined by spaces.
  std::string Shown() const {
    const std::vector<std::pair<const char*, const engine::Object*>> parts = {
        {"shortGold", page_->addShortGoldBtn},
        {"shortAd", page_->addShortAdBtn},
        {"shortSuper", page_->addShortSuperAdBtn},
        {"longGold", page_->addLongGoldBtn},
        {"longAd", page_->addLongAdBtn},
        {"longSuper", page_->addLongSuperAdBtn},
        {"shortProgress", page_->shortProgress},
        {"longProgress", page_->longProgress},
        {"play", page_->playBtn},
        {"summon", page_->summonBtn},
        {"black", page_->blackNode},
        {"move", page_->moveAnimation},
        {"nav", page_->handbookBtn}};
    std::string shown;
    for (const auto& [name, part] : parts) {
      const auto* object = dynamic_cast<const engine::GameObject*>(part);
      if (!object) object = dynamic_cast<const engine::Component*>(part)->gameObject();
      if (object->activeSelf()) shown += (shown.empty() ? "" : " ") + std::string(name);
    }
    return shown;
  }

  // The trigger the part's animator took last, once a frame has run.
  static std::string LastTrigger(const engine::GameObject* part) {
    return part->GetComponent<engine::Animator>()->GetCurrentStateName();
  }

  Role* OwnAt(int32_t cell) { return Data().GetRole(cell); }
  size_t LiveOwnHeroes() const {
    size_t count = 0;
    for (const auto& hero : Data().roles) count += hero ? 1 : 0;
    return count;
  }
  size_t Vibrations() const { return host_->CallsOf("doVibrator").size(); }
  // The record as the next launch reads it; empty before the first save.
  std::string StoredRecord() {
    return engine::Preferences(engine_.App().PreferencesPath()).GetString("USER_DATA", "");
  }

  ShowInfoPage* page_ = nullptr;

 private:
  engine::GameObject* Part(const char* name) {
    static constexpr const char* kTriggers[] = {"Scale", "Click", "clickLong", "moveRole", "clickStart"};
    std::string states = R"({"name": "none", "length": 100, "loop": true})";
    std::string transitions;
    for (const char* trigger : kTriggers) {
      states += std::string(R"(, {"name": ")") + trigger + R"(", "length": 100, "loop": true})";
      transitions += std::string(transitions.empty() ? "" : ", ") + R"({"trigger": ")" + trigger +
                     R"(", "to": ")" + trigger + R"("})";
    }
    static const auto controller = engine::AnimatorController::Parse(
        "Test/part.controller",
        R"({"defaultState": "none", "states": [)" + states + R"(], "transitions": [)" + transitions + "]}");
    engine::GameObject* part = engine::GameObject::Create(name, page_->gameObject());
    part->AddComponent<engine::Animator>()->SetController(controller);
    part->SetActive(std::string_view(name) == "info");
    return part;
  }
};
