/*
 * Plays the result of one merge, from two animal ids to a choice of exits. OnShow turns the ids
 * into a key, records the merge in MixManager, fills the texts and starts the timeline; without
 * usable ids or a table row it logs the reason and goes home. Each stage then starts the next
 * through timers, a coroutine and tween callbacks, so a stage that does not finish holds back
 * those after it. The exits share Leave, which accepts one press and plays the closing animation
 * before the next panel opens.
 */
#include "merge/mix_end_panel.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <utility>

#include "app/game_manager.h"
#include "app/panel_paths.h"
#include "content/animal_tables.h"
#include "content/localization_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/delay_helper.h"
#include "framework/panel_manager.h"
#include "framework/sound_manager.h"
#include "merge/collect_panel.h"
#include "merge/main_panel.h"
#include "merge/mix_manager.h"
#include "merge/mix_panel.h"
#include "services/ads_halden_sdk.h"
#include "services/service_stubs.h"

namespace {

constexpr const char* kPanelName = "MixEndPanel";
constexpr float kFlashScale = 1.2f;
constexpr float kFlashSeconds = 0.3f;

// Runs `action` once. The link ends the timer together with `owner`, which is what allows the
// callbacks to capture the panel.
engine::Tween Delay(engine::GameObject* owner, float seconds, std::function<void()> action) {
  return DelayHelper::Instance().Repeat(false, 1, seconds, {}, std::move(action)).SetLink(owner);
}

// The lambdas hold the bare pointer, so the tween is linked to the group's own node and ends with
// it.
engine::Tween Fade(engine::CanvasGroup* group, float alpha, float seconds) {
  return engine::Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                            seconds)
      .SetLink(group->gameObject());
}

engine::Tween Fade(engine::Image* image, float alpha, float seconds) {
  return engine::Tweens::To([image] { return image->color().a; },
                            [image](float a) {
                              // The colour is read afresh at each step and only its alpha
                              // replaced, so a tint set during the fade survives.
                              engine::Color c = image->color();
                              c.a = a;
                              image->SetColor(c);
                            },
                            alpha, seconds)
      .SetLink(image->gameObject());
}

// Lays the node out at once, so a size read straight afterwards is current.
void Rebuild(engine::GameObject* node) {
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(node->rectTransform());
}

// Parsing stops at the first character that is not part of the number, and nothing is thrown:
// "712" gives 712, while a key that does not start with a number, or is too large for 64 bits,
// leaves 0.
int64_t KeyAsNumber(const std::string& key) {
  int64_t value = 0;
  std::from_chars(key.data(), key.data() + key.size(), value);
  return value;
}

}  // namespace

// Taking the minimum and maximum makes the key independent of the choice order: 7 then 12 gives
// "712" just as 12 then 7 does, so one table row serves both.
std::string MixEndPanel::ResultKey(int32_t a, int32_t b) {
  return std::to_string(std::min(a, b)) + std::to_string(std::max(a, b));
}

void MixEndPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::MixEndPanel);
}

void MixEndPanel::OnClick(const std::string& path, void (MixEndPanel::*handler)()) {
  // Paths are taken below "bg/", so "guideMask/returnBtn" means the button at
  // bg/guideMask/returnBtn.
  RequireComponent<engine::Button>("bg/" + path)->onClick.AddListener(engine::Delegate<>([this, handler] {
    (this->*handler)();
  }));
}

void MixEndPanel::Inited() {
  PanelBase::Inited();
  nameLabel = RequireComponent<engine::Text>("bg/nameNode/name");
  addNameText = RequireComponent<engine::Text>("bg/nameNode/addName");
  rarityText = RequireComponent<engine::Text>("bg/starDetail/rarity");
  desText = RequireComponent<engine::Text>("bg/desNode/Scroll View/Viewport/Content/des");
  mixIcon = RequireComponent<engine::Image>("bg/mix/icon");
  baidiImage = RequireComponent<engine::Image>("bg/baidi");
  // Looked up through its CanvasGroup, the component PlayCloseAndThen fetches again to fade this
  // node out.
  starDetail = RequireComponent<engine::CanvasGroup>("bg/starDetail")->gameObject();
  mergeEffect = RequireNode("bg/merge");
  mixStar = RequireNode("bg/mix/star");
  collectRedDot = RequireNode("bg/collectBtn/red");
  guideMask = RequireNode("bg/guideMask");
  nameNode = RequireComponent<engine::CanvasGroup>("bg/nameNode");
  starNode = RequireNode("bg/starDetail/starNode");
  mix = RequireNode("bg/mix");
  returnBtn = RequireNode("bg/returnBtn");
  collectBtn = RequireNode("bg/collectBtn");
  continueBtn = RequireNode("bg/continueBtn");
  desNode = RequireNode("bg/desNode");
  OnClick("returnBtn", &MixEndPanel::OnReturnClick);
  // The guide mask carries a return button of its own; both share one handler, which also hides
  // the mask.
  OnClick("guideMask/returnBtn", &MixEndPanel::OnReturnClick);
  OnClick("continueBtn", &MixEndPanel::OnContinueClick);
  OnClick("collectBtn", &MixEndPanel::OnCollectClick);
}

void MixEndPanel::OnShow(const PanelArgs& args) {
  PanelBase::OnShow(args);
  // The pointer form of any_cast gives null for a wrong type instead of throwing, so a wrong count
  // and a wrong type end in the same branch. The ids must be stored exactly as int32_t; an int64_t
  // would be refused.
  const int32_t* first = args.size() == 2 ? std::any_cast<int32_t>(&args[0]) : nullptr;
  const int32_t* second = args.size() == 2 ? std::any_cast<int32_t>(&args[1]) : nullptr;
  if (!first || !second) {
    GoHome("opened without the two chosen animal ids");
    return;
  }
  mixId = ResultKey(*first, *second);
  // This comes before the timeline because the later stages read what it changes: mixNum already
  // includes this merge when the guide mask is decided, and hasNewMix decides the red dot. A key
  // without a row is counted as well.
  MixManager::Instance().AddUnlockedMix(mixId);
  if (!ShowResult(*first, *second)) {
    GoHome("merge key '" + mixId + "' has no row in the MixAnimal table");
    return;
  }
  StartTimeline();
}

bool MixEndPanel::ShowResult(int32_t first, int32_t second) {
  const MixAnimalExcelItem* row = AnimalTables::Instance().mixAnimalData.GetMixAnimalExcelItem(mixId);
  if (!row) return false;
  // The reported time runs from mixStartTime, which MixPanel sets when it builds the choice list,
  // so it covers the choosing too.
  AnalyticsController::UploadMixComplete(KeyAsNumber(mixId), row->Star,
                                         MixManager::Instance().GetElapsedSeconds());
  nameLabel->SetText(row->AnimalName);
  addNameText->SetText(ParentNames(first, second));
  desText->SetText(row->Desc);
  // A result with 3 stars asks for term "11002", that is 10999 + 3.
  rarityText->SetText(
      LocalizationManager::GetTranslation(std::to_string(row->Star + kRarityTermBase), true, 0, true, false));
  mixIcon->SetSprite(GameManager::Instance().GetItemSprite(mixId));
  starCount = row->Star;
  return true;
}

std::string MixEndPanel::ParentNames(int32_t first, int32_t second) {
  const OriginalAnimalExcelData& animals = AnimalTables::Instance().originalAnimalData;
  // An animal without a row costs only its name: the error is logged and the id's digits take the
  // name's place in the label.
  auto name = [&animals](int32_t id) {
    if (auto found = animals.GetAnimalName(id)) return *found;
    engine::Log::Error(std::string(kPanelName) + ": animal " + std::to_string(id) +
                       " has no row in the OriginalAnimal table");
    return std::to_string(id);
  };
  return name(first) + "+" + name(second);
}

void MixEndPanel::GoHome(const std::string& why) {
  engine::Log::Error(std::string(kPanelName) + ": " + why + "; back to the home panel");
  // Not from inside the open: the panel layer is still showing this panel.
  Delay(panelTransform, 0, [] {
    // The lambda captures nothing from the panel, so the home panel can still be opened after this
    // one is closed.
    PanelManager::Instance().ClosePanel(kPanelName);
    PanelManager::Instance().OpenPanel<MainPanel>();
  });
}

// The second delay is started inside the first, so the two add up. Counted from OnShow, the effect
// and its sound last until 4 s, the reveal starts then, and the stars begin at 5.5 s.
void MixEndPanel::StartTimeline() {
  mergeEffect->SetActive(true);
  collectRedDot->SetActive(MixManager::Instance().hasNewMix);
  SoundManager::Instance().PlaySound(SoundId::bubble);
  Delay(panelTransform, kMergeEffectSeconds, [this] {
    SoundManager::Instance().StopSound(SoundId::bubble);
    mergeEffect->SetActive(false);
    PlayMixReveal();
    Delay(panelTransform, kRevealToStarsSeconds, [this] {
      starDetail->SetActive(true);
      StartCoroutine(ShowStarsRoutine(starCount));
    });
  });
}

void MixEndPanel::PlayMixReveal() {
  SoundManager::Instance().PlaySound(SoundId::mix_animal);
  // The picture reaches full size in one second. The names wait half a second and fade in over the
  // next half, so both finish together, half a second before the stars start.
  engine::Tweens::Scale(mix, 1.0f, 1.0f);
  Fade(nameNode, 1.0f, 0.5f).SetDelay(0.5f);
}

engine::Routine MixEndPanel::ShowStarsRoutine(int32_t stars) {
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySound(SoundId::onStar);
  // Bounded by the child count too, so a row with more stars than starNode has children lights
  // only the stars that exist.
  for (int32_t i = 0; i < stars && i < starNode->ChildCount(); ++i) {
    // The index starts at 0: the first two stars add no sound of their own, the third plays star3
    // and those after it starNext.
    if (i == 2) sound.PlaySound(SoundId::star3);
    if (i > 2) sound.PlaySound(SoundId::starNext);
    starNode->GetChild(i)->SetActive(true);
    // The row is laid out before the node that holds it, so the outer layout works with the row's
    // new size.
    Rebuild(starNode);
    Rebuild(starDetail);
    // Each wait is 0.1 s longer than the one before: 0.8 s after the first star, 0.9 s after the
    // second, 1.2 s after the fifth. The last star is waited for too, so three stars take 2.7 s
    // before the flash.
    co_await engine::WaitSeconds((i - 4) * 0.1 + 1.2);
  }
  sound.PlaySound(SoundId::allStar);
  const engine::Vector3 flash{kFlashScale, kFlashScale, 0};
  starDetail->SetLocalScale(flash);
  baidiImage->gameObject()->SetLocalScale(flash);
  baidiImage->rectTransform()->SetSize(starDetail->rectTransform()->size());
  rarityText->gameObject()->SetActive(true);
  Rebuild(starDetail);
  baidiImage->gameObject()->SetActive(true);
  ColourStars();
  engine::Tweens::Scale(starDetail, 1.0f, kFlashSeconds);
  engine::Tweens::Scale(baidiImage->gameObject(), 1.0f, kFlashSeconds);
  // The end of this fade brings in the buttons. The two scalings above last equally long, so the
  // flash is over by then.
  Fade(baidiImage, 0.0f, kFlashSeconds).OnComplete([this] { ShowButtons(); });
}

void MixEndPanel::ColourStars() {
  // Five or six stars give "red", seven or more "purple", and fewer keep the look they have. The
  // higher limit has to be tested first, or 7 would be taken for red. Stars without a child of
  // that name are passed over.
  const char* look = starCount >= 7 ? "purple" : starCount >= 5 ? "red" : nullptr;
  if (!look) return;
  for (int32_t i = 0; i < starCount && i < starNode->ChildCount(); ++i)
    if (engine::GameObject* tint = starNode->GetChild(i)->FindChild(look)) tint->SetActive(true);
}

void MixEndPanel::ShowButtons() {
  // The steps run one after another: 0.3 s for the description and 0.3 s for each button, 1.2 s in
  // all. Each button first overshoots its final size by 0.1. The guide mask is decided as soon as
  // the return button has settled, at 0.6 s, before the other two appear.
  engine::Sequence pop = engine::Tweens::NewSequence();
  pop.Append(engine::Tweens::ScaleY(desNode, 1.0f, 0.3f))
      .Append(engine::Tweens::Scale(returnBtn, 1.3f, 0.2f))
      .Append(engine::Tweens::Scale(returnBtn, 1.2f, 0.1f).OnComplete([this] { ShowGuideMask(); }))
      .Append(engine::Tweens::Scale(continueBtn, 1.1f, 0.2f))
      .Append(engine::Tweens::Scale(continueBtn, 1.0f, 0.1f))
      .Append(engine::Tweens::Scale(collectBtn, 1.3f, 0.2f))
      .Append(engine::Tweens::Scale(collectBtn, 1.2f, 0.1f))
      .AppendCallback([this] { OnButtonsShown(); });
  pop.SetLink(panelTransform);
}

void MixEndPanel::ShowGuideMask() {
  // This merge is already counted, so the mask belongs to the second merge, the count at which
  // MainPanel then starts its own guide.
  if (MixManager::Instance().mixNum == 2) guideMask->SetActive(true);
}

void MixEndPanel::OnButtonsShown() {
  // Reported from the third merge on; the first merge and the guided second one are left out.
  if (MixManager::Instance().mixNum > 2) GameManager::Instance().OnMixRevealDone();
  mixStar->SetActive(true);
  SoundManager::Instance().PlaySound(SoundId::mixEndPanel);
}

void MixEndPanel::PlayCloseAndThen(std::function<void()> then) {
  SoundManager::Instance().StopSound(SoundId::mixEndPanel);
  engine::Sequence away = engine::Tweens::NewSequence();
  // Inserting at fixed times makes the three buttons move together: to 1.1 during the first 0.1 s,
  // then to nothing by 0.3 s.
  for (engine::GameObject* button : {returnBtn, continueBtn, collectBtn})
    away.Insert(0, engine::Tweens::Scale(button, 1.1f, 0.1f))
        .Insert(0.1f, engine::Tweens::Scale(button, 0.0f, 0.2f));
  // Appended steps start where the buttons end, at 0.3 s, and follow each other for 0.3 s each, so
  // the panel closes after 1.2 s. The picture's move is relative: 1000 is added to its current x.
  away.Append(engine::Tweens::ScaleY(desNode, 0.0f, 0.3f))
      .Append(Fade(starDetail->GetComponent<engine::CanvasGroup>(), 0.0f, 0.3f))
      .Append(engine::Tweens::LocalMoveX(mix, 1000.0f, 0.3f).SetRelative())
      .AppendCallback([then = std::move(then)] {
        PanelManager::Instance().ClosePanel(kPanelName);
        then();
      });
  away.SetLink(panelTransform);
}

void MixEndPanel::OpenCollectWithResult() {
  PanelManager::Instance().OpenPanel<CollectPanel>(PanelArgs{mixId});
}

void MixEndPanel::Leave(const std::string& label, std::function<void()> then) {
  // One way out: a second press while the panel slides away would open twice.
  if (leaving_) return;
  // Set before the ad request and the animation, so while the panel closes a press on any of the
  // exits ends at the check above.
  leaving_ = true;
  AnalyticsController::UploadMixEnd(label);
  ADS_HaldenSdk::Instance().PlayInsertAds();
  PlayCloseAndThen(std::move(then));
}

void MixEndPanel::OnReturnClick() {
  guideMask->SetActive(false);
  Leave("return", [] { PanelManager::Instance().OpenPanel<MainPanel>(); });
}

void MixEndPanel::OnContinueClick() {
  Leave("continue", [] { PanelManager::Instance().OpenPanel<MixPanel>(); });
}

void MixEndPanel::OnCollectClick() {
  Leave("collect", [this] { OpenCollectWithResult(); });
}
