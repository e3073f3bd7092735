#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "content/table_rows.h"
#include "engine/object.h"
#include "framework/ui_page.h"

namespace engine {
class Animator;
class Button;
class Component;
class GameObject;
class Image;
class Template;
class Text;
}  // namespace engine

class Role;

// The fight world's main page, open for as long as scene "StartScene"
// lives. Its work is split by concern over three sources:
//   show_info_page.cpp       lifecycle, per-frame fight drive, labels, fight
//                            start, offline check and heartbeat, airplane,
//                            page animations, navigation, debug panel;
//   show_info_board.cpp      the two boards, the drag of an own hero and the
//                            merges, with the new-level show;
//   show_info_purchases.cpp  the six purchase buttons, the super offer, the
//                            summon show and the first-purchase gift.
class ShowInfoPage : public UIPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/ShowInfoPage"; }
  std::string GetPageName() const override { return "ShowInfoPage"; }

  ShowInfoPage();
  ~ShowInfoPage() override;

  // Template fields, bound from the "@" children.
  // Navigation and fight.
  engine::Button* settingBtn = nullptr;
  engine::Button* handbookBtn = nullptr;
  engine::Button* callHeroBtn = nullptr;
  engine::Button* returnBtn = nullptr;
  engine::Button* playBtn = nullptr;
  engine::Button* buyDiamond = nullptr;
  engine::Text* stageLabel = nullptr;
  engine::Text* goldLabel = nullptr;
  engine::Text* diamondLabel = nullptr;
  engine::Image* enemyLifeProgress = nullptr;
  engine::Image* playerLifeProgress = nullptr;
  engine::GameObject* info = nullptr;
  engine::GameObject* fight = nullptr;
  engine::GameObject* goldbg = nullptr;
  engine::GameObject* diamondbg = nullptr;
  engine::GameObject* black = nullptr;
  // Purchases.
  engine::Button* addShortGoldBtn = nullptr;
  engine::Button* addShortAdBtn = nullptr;
  engine::Button* addShortSuperAdBtn = nullptr;
  engine::Button* addLongGoldBtn = nullptr;
  engine::Button* addLongAdBtn = nullptr;
  engine::Button* addLongSuperAdBtn = nullptr;
  engine::Text* shortText = nullptr;
  engine::Text* longText = nullptr;
  engine::GameObject* shortProgress = nullptr;
  engine::GameObject* longProgress = nullptr;
  engine::GameObject* summonBtn = nullptr;
  engine::GameObject* blackNode = nullptr;
  engine::GameObject* moveAnimation = nullptr;
  // Debug panel (shown in debug builds only).
  engine::Image* GMBtn = nullptr;
  engine::Button* Button1 = nullptr;
  engine::Button* Button2 = nullptr;
  engine::Button* Button3 = nullptr;
  engine::Button* Button4 = nullptr;
  engine::Button* Button5 = nullptr;
  engine::Button* Button6 = nullptr;
  engine::Button* Button7 = nullptr;
  engine::Button* Button8 = nullptr;
  engine::Button* Button9 = nullptr;
  engine::Button* Button10 = nullptr;
  engine::Button* Button11 = nullptr;
  engine::Button* ButtonAdd104 = nullptr;
  engine::Button* ButtonAdd108 = nullptr;
  engine::Button* ButtonAdd204 = nullptr;
  engine::Button* ButtonAdd208 = nullptr;
  engine::Button* addDiamond = nullptr;
  engine::Button* ClearBtn = nullptr;
  engine::Button* closeGMBtn = nullptr;
  engine::Button* debugBtn = nullptr;
  engine::Button* ButtonInsert = nullptr;
  engine::Button* ButtonReward = nullptr;
  engine::Text* wheelCount = nullptr;
  engine::Text* short2 = nullptr;
  engine::Text* short4 = nullptr;
  engine::Text* long2 = nullptr;
  engine::Text* long4 = nullptr;

  // Page lifecycle and main page (show_info_page.cpp).
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnReceiveData(const PageArgs& data) override;
  void OnUIMessage(UIMessageType type, const std::string& pageName) override;
  void refreshUI();
  void RefreshLife();
  void RefreshLifeBars();
  void OnPlayBtnClicked();
  void PlayCameraStart();
  void StartAirplane();
  void OpenExtraCashPage();
  void PlayHideAnimation();
  void PlayShowAnimation();
  void ShowChangeScene();

  // Board and drag-merge (show_info_board.cpp).
  void SpawnRole(int32_t cell, int32_t heroId, int32_t side, bool popIn);
  void RebuildBoard();
  // The cell used, or 0 on a full board (nothing placed, nothing shown).
  int32_t PlaceNewRole(int32_t heroId);
  // -1 hides every highlight.
  void HighlightCell(int32_t cell);
  void SetRolePicked(Role& role, bool picked);
  void IsolateRole(int32_t cell);
  void ShowAllRoles();
  void OnFloorPointerDown(int32_t cell);
  void OnFloorPointerUp(int32_t cell);
  void OnFloorPointerEnter(int32_t cell);
  void OnFloorPointerExit(int32_t cell);
  void MergeRoles(int32_t cell);
  void MergeToNewLevel(int32_t cell, const RoleData& next);
  void PlayCameraUpgrade(int32_t cell);

  // Purchases (show_info_purchases.cpp).
  double GetShortCost() const;
  double GetLongCost() const;
  void RefreshAddButton();
  void OnShortGoldBtnClicked();
  void OnLongGoldBtnClicked();
  void OnShortAdBtnClicked();
  void OnLongAdBtnClicked();
  void OnShortSuperAdBtnClicked();
  void OnLongSuperAdBtnClicked();
  void SeeShortAdOver();
  void SeeLongAdOver();
  void SeeShortSuperAdOver();
  void SeeLongSuperAdOver();
  void reduceSuperAdTime(bool start);
  void SummonHero(int32_t heroId);
  void BuyDiamondFirstTime(int32_t payId);

  // Board state.
  std::map<int32_t, engine::GameObject*> cellObjects;
  // "actorNode": parent of every spawned hero and effect.
  engine::GameObject* actorRoot = nullptr;
  bool inputEnabled = true;
  bool isDragging = false;
  engine::Weak<Role> pickedRole;
  int32_t targetCell = 0;

  // Main page state.
  engine::Weak<engine::Animator> pageAnimator;
  bool gmEnabled = false;

 private:
  // Each source's own helpers, grouped by source.
  // show_info_page.cpp
  // Stores "LAST_TIME" and tells of the hours away (at most
  // GameTuning::maxOfflineHours) once more than one has passed.
  void CheckOffline();
  // "LAST_TIME" is kept fresh on the timer service: first 5 s after the
  // start, then every 20 s.
  void StartHeartbeat();
  void Heartbeat();
  void CollectCells();
  void ListenToMessages(bool listen);
  void BindButtons(bool bind);
  // A touch on the flying airplane outside a fight opens the extra cash.
  void TapAirplane();
  void SetTopBarsActive(bool on);
  void OnSettingBtnClicked();
  void OnHandbookBtnClicked();
  void OnCallHeroBtnClicked();
  void OnBuyDiamondClicked();
  void OnReturnBtnClicked();
  void SetUpDebugPanel();
  void BindDebug(engine::Button* button, std::function<void()> action);
  void ChangeGold(double amount);
  void SlideDebugPanel();
  void RefreshDebugCounters();
  // show_info_board.cpp
  // While a hero is dragged: it follows the pointer over the board layer.
  void FollowDrag();
  void DropPickedRole();
  void MoveRole(Role& hero);
  // A drop on an equal hero that has a next level.
  void MergeOnDrop(Role& hero);
  void ShowNewRolePageLater(int32_t heroId);
  // The new-hero page a game killed before its answer still owes.
  void OfferOwedNewRolePage();
  // Caches the model of a new level before the page that shows it opens.
  void LoadModelAsync(const std::string& path);
  void PlayNewLevelSequence(int32_t cell, int32_t nextId);
  void ReplaceWithUpgrade(int32_t cell, int32_t nextId);
  void EndNewLevelSequence();
  // A copy of the effect over the own cell, gone after 2 s.
  void PlayCellEffect(const std::shared_ptr<engine::Template>& effect, int32_t cell);
  // show_info_purchases.cpp
  // The three buttons of one side on a free-play stage.
  struct SideButtons {
    bool affordable;
    engine::Button* goldBtn;
    engine::Button* adBtn;
    engine::Button* superAdBtn;
    engine::GameObject* progress;
    std::string_view name;
  };
  // Each template part may be missing.
  void RefreshStageOneGuide();
  void RefreshStageTwoGuide();
  void RefreshFreePlay();
  void ShowBuyGuide(engine::Button* goldBtn, std::initializer_list<engine::Button*> hidden,
                    std::initializer_list<engine::Button*> otherSide);
  void ScaleLater(engine::Button* goldBtn);
  void ShowMoveGuide();
  void ShowPlayOnly();
  bool IsAffordable(double cost, engine::Text* price);
  // True when the offer counts as new.
  bool PickSuperOffer(bool shortAffordable, bool longAffordable);
  void ShowSideButtons(const SideButtons& side, bool newOffer);
  void BuyWithGold(double cost, int32_t& buysOnStage, int32_t heroId);
  void GrantAfterAd(void (ShowInfoPage::*reward)());
  void GrantHeroes(int32_t heroId, int count, int32_t& purchases);
  void EndSummonShow();
};
