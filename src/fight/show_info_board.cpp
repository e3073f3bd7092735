/*
 * Handles the heroes on the player's board: placing, dragging, moving and merging them. The board
 * is kept twice, as hero ids by cell in userData.board and as live Role objects, so a change here
 * has to reach both and be saved. Pointer down picks a hero, pointer enter chooses targetCell, and
 * pointer up drops the hero, which moves it, merges it or sends it back. A merge to a level above
 * the player's best turns input off and runs a timed show, during which the record is already
 * ahead of the screen.
 */
#include <memory>
#include <string>

#include "content/game_const.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/world/camera.h"
#include "engine/world/model.h"
#include "engine/world/physics.h"
#include "engine/world/sprite_renderer.h"
#include "fight/board_hero.h"
#include "fight/fight_feedback.h"
#include "fight/new_role_page.h"
#include "fight/role.h"
#include "fight/show_info_page.h"

#include "fight/page_effects.h"
#include "framework/always_ad_here.h"
#include "framework/game_utils.h"
#include "framework/ui_manager.h"

namespace {

constexpr int32_t kEnemySide = 1;
constexpr int32_t kShortRange = 1;
// The drag ray hits layer 9 alone.
constexpr int kBoardLayerMask = 1 << 9;
constexpr float kPopInSeconds = 0.2f;
constexpr float kEffectHeight = 1.5f;
// On the guide stages a drop may only go to the cell the guide points at.
constexpr int32_t kGuideCell = 13;
constexpr int32_t kGuideFallbackCell = 3;
// The new-level show, counted from the drop.
constexpr float kChangeEffectAt = 1.0f;
constexpr float kUpgradeShownAt = 2.0f;
constexpr float kShowEndsAt = 3.5f;
constexpr float kNewRolePageAt = 4.2f;

GameDataManager& Data() { return GameDataManager::Instance(); }

// Cell positions are flat: their second coordinate becomes the world's z, and the height is given
// apart.
engine::Vector3 OwnCellPoint(int32_t cell, float y = GameConst::RoleY) {
  const engine::Vector2 at = GameUtils::GetCellPosition(false, cell);
  return {at.x, y, at.y};
}

}  // namespace

void ShowInfoPage::SpawnRole(int32_t cell, int32_t heroId, int32_t side, bool popIn) {
  Role* hero = SpawnBoardHero(actorRoot, cell, heroId, side == kEnemySide);
  if (!hero || !popIn) return;
  // Starts at scale zero and grows to full size, which is the pop.
  hero->gameObject()->SetLocalScale({});
  engine::Tweens::Scale(hero->gameObject(), 1, kPopInSeconds);
}

// A stage without a row gives an empty layout, so the player's own board is still rebuilt.
void ShowInfoPage::RebuildBoard() {
  GameDataManager& data = Data();
  const StageData* stage = data.GetStageData(data.userData.stage);
  const std::map<int32_t, int32_t> layout =
      stage ? data.GetStageLayout(*stage) : std::map<int32_t, int32_t>{};
  RebuildBoardHeroes(actorRoot, layout, data.userData.board);
  refreshUI();
  RefreshAddButton();
}

// Returns the cell taken, or 0 when the board is full or the id has no row. Cells count from 1, so
// 0 cannot be mistaken for one.
int32_t ShowInfoPage::PlaceNewRole(int32_t heroId) {
  const int32_t cell = GameUtils::FindFreeCell();
  if (cell == 0) return 0;
  // A hero that cannot be shown must not take a cell in the record either.
  if (!Data().GetRoleData(heroId)) {
    engine::Log::Error("ShowInfoPage.PlaceNewRole: no RoleData row " + std::to_string(heroId));
    return 0;
  }
  Data().userData.board[cell] = heroId;
  SpawnRole(cell, heroId, 0, true);
  PlayCellEffect(Data().bornEffectTemplate, cell);
  Data().SaveUserData();
  return cell;
}

// Lights one cell and darkens the others. A number no cell has, such as -1, clears them all.
void ShowInfoPage::HighlightCell(int32_t cell) {
  for (const auto& [number, object] : cellObjects)
    if (engine::GameObject* select = object->FindChild("select")) select->SetActive(number == cell);
}

void ShowInfoPage::SetRolePicked(Role& role, bool picked) {
  if (role.anim) role.anim->SetTrigger(picked ? "jump" : "idle");
  if (engine::SpriteRenderer* body = engine::FindBodySprite(role.gameObject()))
    body->SetFloat(engine::SpriteRenderer::kOutlineFloat, picked ? 1 : 0);
}

// Leaves only the hero on this cell in view, without its life status, for the new-level show.
// ShowAllRoles undoes it.
void ShowInfoPage::IsolateRole(int32_t cell) {
  for (const engine::Weak<Role>& entry : Data().roles) {
    Role* hero = entry.Get();
    if (!hero) continue;
    if (hero->brickIndex == cell)
      hero->HideLifeStatus();
    else
      hero->gameObject()->SetActive(false);
  }
}

void ShowInfoPage::ShowAllRoles() {
  // The entries are weak, so a hero destroyed since IsolateRole is passed over.
  for (const engine::Weak<Role>& entry : Data().roles) {
    if (Role* hero = entry.Get()) {
      hero->gameObject()->SetActive(true);
      hero->ShowLifeStatus();
    }
  }
}

void ShowInfoPage::OnFloorPointerDown(int32_t cell) {
  if (!inputEnabled) return;
  Role* hero = Data().GetRole(cell);
  if (!hero) return;
  isDragging = true;
  pickedRole = hero;
  // The target starts as the hero's own cell, so on an unguided stage a release without entering
  // another cell puts it back.
  targetCell = hero->brickIndex;
  SetRolePicked(*hero, true);
  PlayFightEffect("Audio/pickup.wav");
}

void ShowInfoPage::FollowDrag() {
  if (!pickedRole) return;
  // A zero position stands for no touch. Then, or when the ray misses the board, the hero stays
  // where it was last put.
  const engine::Vector2 touch =
      engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Vector2{};
  engine::Camera* camera = engine::Camera::main();
  if (touch == engine::Vector2{} || !camera) return;
  const auto hit =
      engine::Physics::Raycast(camera->ScreenPointToRay(touch), engine::Physics::kInfinity, kBoardLayerMask);
  if (hit) pickedRole->gameObject()->SetPosition(hit->point);
}

// Decides where a drop would go. An empty cell is a target, and so is a cell with the same hero
// when that hero can upgrade. A different hero sets the target back to the picked hero's own cell,
// so letting go there returns it.
void ShowInfoPage::OnFloorPointerEnter(int32_t cell) {
  if (!isDragging || !pickedRole) return;
  const int32_t id = Data().GetRoleIdAt(cell);
  const RoleData& own = pickedRole->roleData;
  if (id == 0) {
    HighlightCell(cell);
    targetCell = cell;
    return;
  }
  VibrateFight(AlwaysAdHere::kHitVibrationMs);
  if (id != own.ID) {
    HighlightCell(-1);
    targetCell = pickedRole->brickIndex;
  } else if (own.upgradeId != 0) {
    HighlightCell(cell);
    targetCell = cell;
  } else {
    HighlightCell(-1);  // two top-level heroes never merge: keep the last valid target
  }
}

void ShowInfoPage::OnFloorPointerExit(int32_t /*cell*/) {}

void ShowInfoPage::OnFloorPointerUp(int32_t /*cell*/) {
  // The drop goes to the last target the pointer entered, not where it was let go.
  if (isDragging && pickedRole) DropPickedRole();
  isDragging = false;
  HighlightCell(-1);
}

// Settles the drop by what stands on targetCell: nothing means a move, an equal hero on another
// cell that can upgrade means a merge, and anything else sends the hero home.
void ShowInfoPage::DropPickedRole() {
  Role& hero = *pickedRole;
  const int32_t stage = Data().userData.stage;
  // Example: on stage 1 a drop aimed at cell 7 is turned to cell 3, while one aimed at 13 stays.
  // It has to come before the lookup below, which must see the final cell.
  if ((stage == 1 || stage == 2) && targetCell != kGuideCell) targetCell = kGuideFallbackCell;
  SetRolePicked(hero, false);
  isDragging = false;
  PlayFightEffect("Audio/letdown.wav");
  const int32_t id = Data().GetRoleIdAt(targetCell);
  if (id == 0)
    MoveRole(hero);
  else if (id == hero.roleData.ID && targetCell != hero.brickIndex && hero.roleData.upgradeId != 0)
    MergeOnDrop(hero);
  else  // its own cell, or one the guide rule chose that cannot take it
    hero.RefreshOriginalPos(OwnCellPoint(hero.brickIndex));
}

void ShowInfoPage::MoveRole(Role& hero) {
  UserData& record = Data().userData;
  // The old entry is erased while brickIndex still names the old cell.
  record.board.erase(hero.brickIndex);
  hero.brickIndex = targetCell;
  hero.RefreshOriginalPos(OwnCellPoint(targetCell));
  record.board[targetCell] = hero.roleData.ID;
  Data().SaveUserData();
  if (record.stage == 1) SetShown(playBtn, true);
  SetShown(moveAnimation, false);
}

// Chooses between a plain merge and the new-level show. With a best level of 3, a merge into level
// 3 is plain, and one into level 4 plays the show and raises the best to 4. Short-range and
// long-range heroes have separate bests.
void ShowInfoPage::MergeOnDrop(Role& hero) {
  UserData& record = Data().userData;
  const RoleData* next = Data().GetRoleData(hero.roleData.upgradeId);
  if (!next) {
    engine::Log::Error("ShowInfoPage: no RoleData row " + std::to_string(hero.roleData.upgradeId) +
                       " to merge into");
    hero.RefreshOriginalPos(OwnCellPoint(hero.brickIndex));
    return;
  }
  const bool shortRange = Data().GetRole(targetCell)->roleData.type == kShortRange;
  if (shortRange) {
    SetShown(playBtn, true);
    SetShown(moveAnimation, false);
  }
  // A reference into the record, so the assignment further down changes the record itself and the
  // save after it keeps it.
  int32_t& best = shortRange ? record.bestShortLevel : record.bestLongLevel;
  if (next->level <= best) {
    MergeRoles(targetCell);
    return;
  }
  // Input stays off until EndNewLevelSequence, so no second drag can start while the old hero
  // still stands in for the new one.
  inputEnabled = false;
  best = next->level;
  // Noted before the page is shown, so that OfferOwedNewRolePage can find it if the show never
  // gets that far.
  NewRolePage::OweTo(next->ID);
  Data().SaveUserData();
  // The picked hero is handed to Destroy in here, so the calls below work from targetCell and
  // next, not from hero.
  MergeToNewLevel(targetCell, *next);
  PlayCameraUpgrade(targetCell);
  ShowNewRolePageLater(next->ID);
  LoadModelAsync(next->model);
  PlayNewLevelSequence(targetCell, next->ID);
}

// Replaces both heroes with one upgrade on the target cell. Merging from cell 4 onto 7 leaves 4
// empty and 7 holding the next id.
void ShowInfoPage::MergeRoles(int32_t cell) {
  GameDataManager& data = Data();
  PlayCellEffect(data.bornEffectTemplate, cell);
  PlayFightEffect("Audio/compound.wav");
  Role* picked = pickedRole.Get();
  Role* target = data.GetRole(cell);
  if (!picked || !target) return;
  // Both values are read before the heroes are removed and destroyed.
  const int32_t nextId = picked->roleData.upgradeId;
  const int32_t from = picked->brickIndex;
  data.RemoveRole(from);
  data.RemoveRole(cell);
  data.userData.board.erase(from);
  data.userData.board.erase(cell);
  engine::GameObject::Destroy(picked->gameObject());
  engine::GameObject::Destroy(target->gameObject());
  data.userData.board[cell] = nextId;
  SpawnRole(cell, nextId, 0, true);
  data.SaveUserData();
  RefreshAddButton();
  refreshUI();
}

// Removes the picked hero and records the upgrade at once, so a show cut short loses nothing. The
// view then goes off until EndNewLevelSequence turns it on.
void ShowInfoPage::MergeToNewLevel(int32_t cell, const RoleData& next) {
  GameDataManager& data = Data();
  Role* picked = pickedRole.Get();
  if (!picked) return;
  const int32_t from = picked->brickIndex;
  data.RemoveRole(from);
  data.userData.board.erase(cell);
  data.userData.board.erase(from);
  engine::GameObject::Destroy(picked->gameObject());
  // Until the upgraded hero is shown the old one stays registered here.
  data.userData.board[cell] = next.ID;
  data.SaveUserData();
  IsolateRole(cell);
  gameObject()->SetActive(false);
}

// The trigger name carries the cell: cell 13 fires "upgrade13".
void ShowInfoPage::PlayCameraUpgrade(int32_t cell) {
  engine::GameObject* camera = engine::GameObject::FindInScenes("CameraRoot");
  if (auto* animator = camera ? camera->GetComponent<engine::Animator>() : nullptr)
    animator->SetTrigger("upgrade" + std::to_string(cell));
}

void ShowInfoPage::ShowNewRolePageLater(int32_t heroId) {
  // Runs while the page's view is off: the show turns it off until 3.5 s.
  engine::Tweens::DelayedCall(kNewRolePageAt, [this, heroId] {
    UIManager::Instance().PushPageOnce<NewRolePage>(PageAnimation::None, {heroId});
    RefreshAddButton();
    refreshUI();
  }).SetLink(this);
}

// An owed id of 0 means none is owed, and an id without a row is passed over.
void ShowInfoPage::OfferOwedNewRolePage() {
  const int32_t heroId = NewRolePage::Owed();
  if (heroId != 0 && Data().GetRoleData(heroId))
    UIManager::Instance().PushPageOnce<NewRolePage>(PageAnimation::None, {heroId});
}

// Starts early so the model has a chance to be cached before the upgrade is shown. The callback
// holds its own copy of the path because it may run after the caller's string is gone.
void ShowInfoPage::LoadModelAsync(const std::string& path) {
  AlwaysAdHere* host = AlwaysAdHere::GetInstance();
  if (!host || Data().HasCachedModel(path)) return;
  // Not on the page: its routines pause while the show hides it.
  host->StartCoroutine(ResourceLoader::Instance().LoadAssetAsync<engine::Template>(
      path, [path](std::shared_ptr<engine::Template> model) {
        if (!model) return;
        GameDataManager::Instance().CacheModel(path, model);
        engine::Log::Info("qorv load:" + path + " succeed");
      }));
}

// The times count from the start of the sequence, not from the step before: the effect at 1.0 s,
// the swap 1 s later, the end 1.5 s after that.
void ShowInfoPage::PlayNewLevelSequence(int32_t cell, int32_t nextId) {
  PlayFightEffect("Audio/new_compound.wav");
  engine::Tweens::NewSequence()
      .InsertCallback(kChangeEffectAt, [this, cell] { PlayCellEffect(Data().changeEffectTemplate, cell); })
      .InsertCallback(kUpgradeShownAt, [this, cell, nextId] { ReplaceWithUpgrade(cell, nextId); })
      .InsertCallback(kShowEndsAt, [this] { EndNewLevelSequence(); })
      .SetLink(this);
}

void ShowInfoPage::ReplaceWithUpgrade(int32_t cell, int32_t nextId) {
  if (Role* old = Data().GetRole(cell)) {
    engine::GameObject::Destroy(old->gameObject());
    // The old hero leaves the list before the new one is spawned, so the lookup below finds the
    // upgraded hero. Its life status stays hidden until ShowAllRoles.
    Data().RemoveRole(cell);
  }
  SpawnRole(cell, nextId, 0, true);
  if (Role* upgraded = Data().GetRole(cell)) upgraded->HideLifeStatus();
}

void ShowInfoPage::EndNewLevelSequence() {
  ShowAllRoles();
  inputEnabled = true;
  gameObject()->SetActive(true);
}

// A template that is not loaded yet just means no effect; Start loads them after it has built the
// board.
void ShowInfoPage::PlayCellEffect(const std::shared_ptr<engine::Template>& effect, int32_t cell) {
  if (!effect) return;
  engine::GameObject* copy = effect->Instantiate(actorRoot);
  // The effect goes by itself (its DestroySelf).
  copy->SetLocalPosition(OwnCellPoint(cell, kEffectHeight));
}
