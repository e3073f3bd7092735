/*
 * Runs the main page of the fight scene: labels and buttons, the step from board to battle, the
 * offline reward and the debug panel. Start checks the last saved time, binds buttons and messages
 * and builds the board; OnDestroy removes listeners and timers. Update follows a drag or looks for
 * a tap on the airplane, then steps the battle while inFight is set. That flag also decides which
 * panel refreshUI shows. When a watched page closes, OnUIMessage refreshes what it may have
 * changed.
 */
#include "fight/show_info_page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/game_manager.h"
#include "app/game_scenes.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/animation/animator.h"
#include "engine/application.h"
#include "engine/effects/particle_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "fight/battle_manager.h"
#include "fight/buy_diamond_page.h"
#include "fight/extra_cash_page.h"
#include "fight/fight_feedback.h"
#include "fight/hand_book_page.h"
#include "fight/off_line_page.h"
#include "fight/page_effects.h"
#include "fight/setting_page.h"
#include "fight/summon_page.h"
#include "framework/always_ad_here.h"
#include "framework/game_utils.h"
#include "framework/message_center.h"
#include "framework/timer.h"
#include "framework/ui_manager.h"

namespace {

constexpr const char* kLastTimeKey = "LAST_TIME";
constexpr int64_t kOfflineSecondsPerHour = 3600;
constexpr float kFirstHeartbeatSeconds = 5;
constexpr float kHeartbeatSeconds = 20;
// The tap ray hits layer 10 alone, apart from the layer the drag ray uses.
constexpr int kAirplaneLayerMask = 1 << 10;
constexpr float kPageCutSeconds = 1.5f;
constexpr float kChangeSceneSeconds = 6.967f;
constexpr float kDebugPanelHiddenX = -383;
// The new-hero page pays gold too; its close refreshes what the gold buys.
constexpr const char* kWatchedPages[] = {"GameOverPage", "ExtraCashPage", "OffLinePage", "NewRolePage"};

// Saved at once, so if the game is killed the stored time is no older than the last heartbeat.
void StoreLastTime(int64_t now) {
  engine::Preferences& prefs = engine::Engine::Get().Prefs();
  prefs.SetString(kLastTimeKey, std::to_string(now));
  prefs.Save();
}

void SetChildText(engine::Button* button, const std::string& text) {
  if (auto* label = button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr)
    label->SetText(text);
}

}  // namespace

ShowInfoPage::ShowInfoPage() = default;
ShowInfoPage::~ShowInfoPage() = default;

// Finds the win particles and shares them through GameDataManager. If the node or its component is
// missing, null is shared.
void ShowInfoPage::Awake() {
  actorRoot = engine::Engine::Get().GetWorld().Find("actorNode");
  engine::GameObject* win = actorRoot ? actorRoot->FindChild("win") : nullptr;
  auto* particles = win ? win->GetComponent<engine::ParticleSystem>() : nullptr;
  // The scene is made before the content bundle is open, so the effect
  // comes from the bundle here.
  if (particles && !particles->effect && ResourceLoader::Instance().contentBundle())
    particles->effect = ResourceLoader::Instance().GetAsset<engine::ParticleEffect>("Effect/win.particles");
  GameDataManager::Instance().winParticles = particles;
}

// The order matters in places: inFight is cleared before RebuildBoard, whose refreshUI picks the
// panel by it, and the saved time is checked before the heartbeat begins to overwrite it.
void ShowInfoPage::Start() {
  GameDataManager& data = GameDataManager::Instance();
  CheckOffline();
  Timer::SetTimeout(kFirstHeartbeatSeconds, engine::Delegate<>(this, &ShowInfoPage::StartHeartbeat));
  CollectCells();
  for (const char* page : kWatchedPages)
    UIManager::Instance().AddUIListener(page, UIMessageType::PopPage, *this);
  ListenToMessages(true);
  data.inFight = false;
  BindButtons(true);
  pageAnimator = gameObject()->GetComponent<engine::Animator>();
  SetUpDebugPanel();
  RebuildBoard();
  OfferOwedNewRolePage();
  data.attackLabelTemplate =
      ResourceLoader::Instance().GetAsset<engine::Template>("Prefab/attackLabel.prefab");
  data.changeEffectTemplate = ResourceLoader::Instance().GetAsset<engine::Template>("Effect/change.prefab");
  data.bornEffectTemplate = ResourceLoader::Instance().GetAsset<engine::Template>("Effect/born.prefab");
  engine::Log::Info("qorv total info:" + data.userData.ToJson());
  GameUtils::LoadStageScene();
  // Loads the new-level sound ahead of time, half a second in, so that it need not wait for the
  // first such merge.
  engine::Tweens::DelayedCall(0.5f, [this] {
    if (AlwaysAdHere* sound = AlwaysAdHere::GetInstance())
      StartCoroutine(sound->LoadAudioAsync("Audio/new_compound.wav"));
  }).SetLink(this);
}

// Offers the offline reward for whole hours away, up to maxOfflineHours. Away 9000 seconds gives 2
// hours if the cap allows it; exactly 3600 gives nothing and 3601 gives 1. A clock set back makes
// the time negative, which also gives nothing.
void ShowInfoPage::CheckOffline() {
  const int64_t now = GameUtils::GetUnixTime();
  const std::string last = engine::Engine::Get().Prefs().GetString(kLastTimeKey, "");
  // Stored before the old value is examined, so a first run or an unreadable value still leaves a
  // good time behind.
  StoreLastTime(now);
  if (last.empty()) return;
  int64_t lastTime = 0;
  // std::stoll throws both for text that is not a number and for one too large; either way there
  // is no reward this time.
  try {
    lastTime = std::stoll(last);
  } catch (const std::exception&) {
    engine::Log::Error("LAST_TIME \"" + last + "\" is not a time, replaced");
    return;
  }
  const int64_t away = now - lastTime;
  if (away <= kOfflineSecondsPerHour) return;
  const int64_t hours = std::min<int64_t>(away / kOfflineSecondsPerHour, GameTuning::maxOfflineHours);
  UIManager::Instance().PushPageOnce<OffLinePage>(PageAnimation::None, {int32_t(hours)});
}

// The first beat comes at once and the rest every 20 seconds. OnDestroy clears the timers.
void ShowInfoPage::StartHeartbeat() {
  Heartbeat();
  Timer::SetInterval(kHeartbeatSeconds, engine::Delegate<>(this, &ShowInfoPage::Heartbeat));
}

void ShowInfoPage::Heartbeat() {
  StoreLastTime(GameUtils::GetUnixTime());
  // The add buttons are refreshed on the beat only from stage 4 on.
  if (GameDataManager::Instance().userData.stage > 3) RefreshAddButton();
}

// Keeps the cells by number, 1 to 15. A grid that is not found gets no entry, so HighlightCell
// never meets a null.
void ShowInfoPage::CollectCells() {
  engine::GameObject* own = actorRoot ? actorRoot->FindChild("self") : nullptr;
  for (int32_t cell = 1; cell <= 15; ++cell)
    if (engine::GameObject* grid = own ? own->FindChild("grid" + std::to_string(cell)) : nullptr)
      cellObjects[cell] = grid;
}

// Adds or removes the same list of listeners, so the two cannot drift apart. Removal builds fresh
// delegates and relies on their matching the ones added, so object and method must be the same
// both times.
void ShowInfoPage::ListenToMessages(bool listen) {
  MessageCenter& bus = MessageCenter::Instance();
  auto bind = [&](const char* name, auto delegate) {
    if (listen)
      bus.AddListener(name, delegate, 0);
    else
      bus.RemoveListener(name, delegate);
  };
  bind("FloorPointerDown", engine::Delegate<int32_t>(this, &ShowInfoPage::OnFloorPointerDown));
  bind("FloorPointerUp", engine::Delegate<int32_t>(this, &ShowInfoPage::OnFloorPointerUp));
  bind("FloorPointerEnter", engine::Delegate<int32_t>(this, &ShowInfoPage::OnFloorPointerEnter));
  bind("FloorPointerExit", engine::Delegate<int32_t>(this, &ShowInfoPage::OnFloorPointerExit));
  bind("HideShowInfoPage", engine::Delegate<>(this, &ShowInfoPage::PlayHideAnimation));
  bind("ShowShowInfoPage", engine::Delegate<>(this, &ShowInfoPage::PlayShowAnimation));
  bind("ShowChangeScene", engine::Delegate<>(this, &ShowInfoPage::ShowChangeScene));
  bind("RefreshMainUI", engine::Delegate<>(this, &ShowInfoPage::refreshUI));
  bind("SummonHero", engine::Delegate<int32_t>(this, &ShowInfoPage::SummonHero));
  bind("BuyDiamondFirstTime", engine::Delegate<int32_t>(this, &ShowInfoPage::BuyDiamondFirstTime));
}

// Called with true from Start and with false from OnDestroy; a button added to the list is covered
// both ways.
void ShowInfoPage::BindButtons(bool bind) {
  BindButton(bind, settingBtn, this, &ShowInfoPage::OnSettingBtnClicked);
  BindButton(bind, handbookBtn, this, &ShowInfoPage::OnHandbookBtnClicked);
  BindButton(bind, callHeroBtn, this, &ShowInfoPage::OnCallHeroBtnClicked);
  BindButton(bind, playBtn, this, &ShowInfoPage::OnPlayBtnClicked);
  BindButton(bind, addShortGoldBtn, this, &ShowInfoPage::OnShortGoldBtnClicked);
  BindButton(bind, addLongGoldBtn, this, &ShowInfoPage::OnLongGoldBtnClicked);
  BindButton(bind, addShortAdBtn, this, &ShowInfoPage::OnShortAdBtnClicked);
  BindButton(bind, addLongAdBtn, this, &ShowInfoPage::OnLongAdBtnClicked);
  BindButton(bind, addShortSuperAdBtn, this, &ShowInfoPage::OnShortSuperAdBtnClicked);
  BindButton(bind, addLongSuperAdBtn, this, &ShowInfoPage::OnLongSuperAdBtnClicked);
  BindButton(bind, buyDiamond, this, &ShowInfoPage::OnBuyDiamondClicked);
  // The way back ends the page with its scene, so it is never unbound.
  if (bind) BindButton(true, returnBtn, this, &ShowInfoPage::OnReturnBtnClicked);
}

void ShowInfoPage::OnDestroy() {
  engine::Log::Info("qorv xxxc OnDestroy show");
  BindButtons(false);
  ListenToMessages(false);
  Timer::ClearTimer(*this);
  // The UI manager may already be gone when the page is destroyed, and then there is nothing to
  // remove from.
  if (!UIManager::HasInstance()) return;
  for (const char* page : kWatchedPages)
    UIManager::Instance().RemoveUIListener(page, UIMessageType::PopPage, *this);
}

void ShowInfoPage::Update() {
  GameDataManager& data = GameDataManager::Instance();
  const float dt = engine::Time::DeltaTime();
  // While a hero is dragged the touch belongs to it, so the airplane is not looked for.
  if (isDragging)
    FollowDrag();
  else
    TapAirplane();
  if (data.inFight) {
    // The battle steps first, so the bars and the gold show this frame's result.
    BattleManager::Instance().UpdateBattle(dt);
    RefreshLifeBars();
    RefreshLife();
  }
  // Only counts down; nothing here stops it at zero.
  if (data.superAdCountdownRunning) data.superAdTimeLeft -= dt;
  if (gmEnabled) RefreshDebugCounters();
}

// Runs on every frame with a finger down, not just on the first. Stopping the airplane, and the
// check for an open page in OpenExtraCashPage, keep a held finger from opening the page again.
void ShowInfoPage::TapAirplane() {
  engine::Camera* camera = engine::Camera::main();
  if (engine::Input::touchCount() == 0 || !camera) return;
  const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::GetTouch(0).position),
                                            engine::Physics::kInfinity, kAirplaneLayerMask);
  if (!hit || hit->object->name() != "airplane" || GameDataManager::Instance().inFight) return;
  GameDataManager::Instance().StopAirplane();
  OpenExtraCashPage();
}

void ShowInfoPage::OpenExtraCashPage() {
  if (UIManager::Instance().FindActivePage("ExtraCashPage")) return;
  UIManager::Instance().PushPageOnce<ExtraCashPage>();
}

void ShowInfoPage::OnReceiveData(const PageArgs& /*data*/) {}

// Shows either the fight panel or the info panel, by inFight. A stage without a row is labelled
// with its plain number.
void ShowInfoPage::refreshUI() {
  GameDataManager& data = GameDataManager::Instance();
  SetShown(fight, data.inFight);
  SetShown(info, !data.inFight);
  const StageData* stage = data.GetStageData(data.userData.stage);
  if (stageLabel) stageLabel->SetText("关卡" + std::to_string(stage ? stage->ID : data.userData.stage));
  RefreshLife();
  if (diamondLabel) diamondLabel->SetText(std::to_string(data.userData.diamonds));
}

// Despite its name this sets the gold label: the saved gold plus what the current battle has
// earned. With 500 saved and 30 earned it shows the text for 530, and the record stays at 500.
// Without a battle manager the earned part is 0.
void ShowInfoPage::RefreshLife() {
  const double earned = BattleManager::HasInstance() ? BattleManager::Instance().earnedMoney : 0;
  if (goldLabel)
    goldLabel->SetText(GameUtils::FormatBigNumber(GameDataManager::Instance().userData.gold + earned));
}

void ShowInfoPage::RefreshLifeBars() {
  const BattleManager& battle = BattleManager::Instance();
  if (enemyLifeProgress) enemyLifeProgress->SetFillAmount(float(battle.GetEnemyLifeRatio()));
  if (playerLifeProgress) playerLifeProgress->SetFillAmount(float(battle.GetOwnLifeRatio()));
}

// Starts the battle before setting inFight, because Update steps the battle as soon as that is
// set; refreshUI comes after it to show the fight panel.
void ShowInfoPage::OnPlayBtnClicked() {
  GameDataManager& data = GameDataManager::Instance();
  BattleManager& battle = BattleManager::Instance();
  battle.fightStartTime = engine::Time::TimeSinceStart();
  PlayFightEffect("Audio/start.wav");
  engine::Log::Info("start game");
  battle.StartBattle(data.userData.stage);
  data.inFight = true;
  refreshUI();
  // A pending super ad offer ends when a fight starts, and its countdown goes back to the full
  // time. RefreshAddButton runs afterwards so the buttons follow.
  if (!data.superAdOffer.empty()) {
    data.superAdCountdownRunning = false;
    data.superAdOffer.clear();
    data.superAdTimeLeft = GameTuning::superAdCountdown;
  }
  RefreshAddButton();
  PlayCameraStart();
}

void ShowInfoPage::PlayCameraStart() {
  engine::GameObject* camera = engine::Engine::Get().GetWorld().Find("CameraRoot");
  if (auto* animator = camera ? camera->GetComponent<engine::Animator>() : nullptr)
    animator->SetTrigger("start");
}

void ShowInfoPage::StartAirplane() { GameDataManager::Instance().StartAirplane(); }

// Handles the pages in kWatchedPages by name, so a page added there needs a branch here too. After
// GameOverPage the board is built anew, which refreshes the labels as well, and the airplane
// starts from stage 4 on.
void ShowInfoPage::OnUIMessage(UIMessageType type, const std::string& pageName) {
  if (type != UIMessageType::PopPage) return;
  if (pageName == "GameOverPage") {
    RebuildBoard();
    if (GameDataManager::Instance().userData.stage > 3) StartAirplane();
  } else if (pageName == "OffLinePage" || pageName == "ExtraCashPage" || pageName == "NewRolePage") {
    refreshUI();
    RefreshAddButton();
  }
}

// The black cover hides the page for the 1.5 seconds of the cut. The delayed call is linked to the
// page because it uses its members.
void ShowInfoPage::PlayHideAnimation() {
  PlayFightEffect("Audio/cut_to.wav");
  if (pageAnimator) pageAnimator->SetTrigger("hide");
  SetShown(black, true);
  engine::Tweens::DelayedCall(kPageCutSeconds, [this] { SetShown(black, false); }).SetLink(this);
}

void ShowInfoPage::PlayShowAnimation() {
  SetShown(black, true);
  PlayFightEffect("Audio/cut_to.wav");
  if (pageAnimator) pageAnimator->SetTrigger("show");
  // The bars stay off under the cover and return together with its removal.
  SetTopBarsActive(false);
  engine::Tweens::DelayedCall(kPageCutSeconds, [this] {
    SetTopBarsActive(true);
    SetShown(black, false);
  }).SetLink(this);
}

// Keeps the bars out of the way for the whole scene change, without a cover.
void ShowInfoPage::ShowChangeScene() {
  SetTopBarsActive(false);
  engine::Tweens::DelayedCall(kChangeSceneSeconds, [this] { SetTopBarsActive(true); }).SetLink(this);
}

void ShowInfoPage::SetTopBarsActive(bool on) {
  SetShown(goldbg, on);
  SetShown(diamondbg, on);
  SetShown(info, on);
}

void ShowInfoPage::OnSettingBtnClicked() {
  UIManager::Instance().PushPageOnce<SettingPage>();
  PlayClickSound();
}

void ShowInfoPage::OnHandbookBtnClicked() {
  PlayClickSound();
  UIManager::Instance().PushPageOnce<HandBookPage>();
}

void ShowInfoPage::OnCallHeroBtnClicked() {
  PlayClickSound();
  UIManager::Instance().PushPageOnce<SummonPage>();
}

void ShowInfoPage::OnBuyDiamondClicked() {
  PlayClickSound();
  UIManager::Instance().PushPageOnce<BuyDiamondPage>();
}

// Drops the battle and the hero lists before the scene is loaded, so nothing of this fight is
// carried over in them.
void ShowInfoPage::OnReturnBtnClicked() {
  BattleManager::SetInstance(nullptr);
  // The heroes go with the scene; no list keeps them.
  GameDataManager::Instance().roles.clear();
  GameDataManager::Instance().enemyRoles.clear();
  GameManager::Instance().fightSceneVisited = true;
  engine::Engine::Get().Scenes().LoadScene(kGameSceneName);
}

// Decides from the build type whether the panel is shown and how much is logged: everything in a
// debug build, errors only otherwise.
void ShowInfoPage::SetUpDebugPanel() {
  gmEnabled = engine::Engine::Get().App().IsDebugBuild();
  if (gmEnabled)
    engine::Log::PassAll();
  else
    engine::Log::PassErrorsOnly();
  if (GMBtn) GMBtn->gameObject()->SetActive(gmEnabled);
  engine::Button* gains[] = {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8};
  // Button n adds ten to the power n + 1: Button1 gives 100 and Button8 gives 1,000,000,000. The
  // lambda copies n, because the loop variable is gone when the button is clicked.
  for (int n = 1; n <= 8; ++n) BindDebug(gains[n - 1], [this, n] { ChangeGold(std::pow(10.0, n + 1)); });
  BindDebug(Button9, [this] { ChangeGold(-100); });
  BindDebug(Button10, [this] { ChangeGold(-1000); });
  BindDebug(Button11, [this] { ChangeGold(-10000); });
  const std::pair<engine::Button*, int32_t> placements[] = {
      {ButtonAdd104, 104}, {ButtonAdd108, 108}, {ButtonAdd204, 204}, {ButtonAdd208, 208}};
  // The id is copied under a new name because C++17 does not let a lambda capture a structured
  // binding directly. On a full board the click places nothing.
  for (const auto& [button, heroId] : placements)
    BindDebug(button, [this, id = heroId] { PlaceNewRole(id); });
  BindDebug(addDiamond, [this] {
    GameDataManager::Instance().userData.diamonds += 100;
    GameDataManager::Instance().SaveUserData();
    refreshUI();
  });
  // Wipes the stored preferences only. The data in memory stays, and the next heartbeat writes
  // LAST_TIME again.
  BindDebug(ClearBtn, [] {
    engine::Engine::Get().Prefs().DeleteAll();
    engine::Engine::Get().Prefs().Save();
  });
  BindDebug(closeGMBtn, [this] { SetShown(GMBtn, false); });
  BindDebug(debugBtn, [this] { SlideDebugPanel(); });
  // Flips the flag in memory and shows the new state on the button; nothing is saved here.
  BindDebug(ButtonInsert, [this] {
    bool& on = GameDataManager::Instance().interstitialAdsEnabled;
    on = !on;
    SetChildText(ButtonInsert, on ? "插屏已开" : "插屏已关");
  });
  BindDebug(ButtonReward, [this] {
    bool& on = GameDataManager::Instance().rewardedAdsEnabled;
    on = !on;
    SetChildText(ButtonReward, on ? "激励已开" : "激励已关");
  });
}

// A null button is passed over, so the page also works with parts of the panel left out.
void ShowInfoPage::BindDebug(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(engine::Delegate<>(std::move(action), this));
}

// Takes negative amounts too. The add buttons are refreshed because what can be bought depends on
// the gold.
void ShowInfoPage::ChangeGold(double amount) {
  GameDataManager::Instance().userData.gold += amount;
  GameDataManager::Instance().SaveUserData();
  refreshUI();
  RefreshAddButton();
}

void ShowInfoPage::SlideDebugPanel() {
  if (!GMBtn) return;
  engine::GameObject* panel = GMBtn->gameObject();
  // At x = 0, within a small tolerance for rounding, the panel counts as shown and slides out to
  // -383. Anywhere else, even part way, it counts as hidden and is sent to 0.
  const bool shown = std::abs(panel->localPosition().x) < 0.0001f;
  engine::Tweens::LocalMoveX(panel, shown ? kDebugPanelHiddenX : 0, 1);
}

// Called each frame while the debug panel is enabled, so the labels follow the record without any
// message.
void ShowInfoPage::RefreshDebugCounters() {
  const UserData& record = GameDataManager::Instance().userData;
  if (wheelCount) wheelCount->SetText("Wheel:" + std::to_string(record.wheelCount));
  if (short2) short2->SetText("short2:" + std::to_string(record.short2Count));
  if (short4) short4->SetText("short4:" + std::to_string(record.short4Count));
  if (long2) long2->SetText("long2:" + std::to_string(record.long2Count));
  if (long4) long4->SetText("long4:" + std::to_string(record.long4Count));
}
