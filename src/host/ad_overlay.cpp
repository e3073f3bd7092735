/*
 * Builds the ad card out of interface objects and runs it through its stages. Open creates the
 * root and calls Build, which makes the countdown, the buttons and the note, the last two hidden.
 * Update counts down and then swaps the countdown for the buttons; a press leads to Choose, which
 * reports the outcome and either destroys the root or shows the note. The stage is kept in
 * answered_ and in whether buttons_ is active, so those objects must not be switched on or off
 * elsewhere.
 */
#include "host/ad_overlay.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace host {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kBackdrop{0.05f, 0.07f, 0.18f, 0.78f};
// Where the game's own pictures are missing (a bare engine in tests), the
// same colours stand in for them.
constexpr Color kCream{1.0f, 0.97f, 0.90f, 1};
constexpr Color kInk{0.29f, 0.20f, 0.13f, 1};
constexpr Color kSoftInk{0.55f, 0.45f, 0.36f, 1};
constexpr Color kOrange{1.0f, 0.64f, 0.15f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// One of the game's interface pictures from the built-in resources, sliced
// by `border`; null when the resources do not hold it.
std::shared_ptr<engine::Sprite> GameArt(const std::string& name, engine::SpriteBorder border) {
  std::shared_ptr<engine::Sprite> whole;
  try {
    whole = engine::Resources::Load<engine::Sprite>("UI/" + name);
  } catch (const std::exception&) {
    return nullptr;
  }
  // A failed load and an empty result both end as null, which makes AddArt use its plain colour.
  // The border goes onto a new sprite over the same texture, so the loaded sprite keeps its own.
  return whole ? engine::Sprite::Create(whole->texture(), whole->rect(), whole->pivot(), border) : nullptr;
}

// A rect centred on its parent's centre, offset in reference pixels.
GameObject* Centred(const char* name, GameObject* parent, Vector2 offset, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  engine::RectTransform* rt = o->AddRectTransform();
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(offset);
  rt->SetSizeDelta(size);
  return o;
}

engine::Text* AddText(GameObject* o, const std::string& text, int size, Color color) {
  auto* t = o->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(engine::TextAlignment::MiddleCenter);
  // Labels lie over buttons, so they must let a press through to the picture beneath.
  t->SetRaycastTarget(false);
  return t;
}

// The picture sliced over the rect, or `fallback` where there is none.
void AddArt(GameObject* o, const std::string& picture, engine::SpriteBorder border, Color fallback) {
  auto* image = o->AddComponent<engine::Image>();
  if (auto sprite = GameArt(picture, border)) {
    image->SetSprite(std::move(sprite));
    image->SetType(engine::Image::Type::Sliced);
  } else {
    image->SetColor(fallback);
  }
}

constexpr engine::SpriteBorder kPanelBorder{40, 40, 40, 40};
constexpr engine::SpriteBorder kButtonBorder{40, 40, 40, 36};

GameObject* AddButton(GameObject* parent, const char* name, Vector2 at, const char* look, Color fallback,
                      const char* label) {
  GameObject* button = Centred(name, parent, at, {170, 100});
  AddArt(button, std::string("button_") + look, kButtonBorder, fallback);
  AddText(Centred("label", button, {0, 6}, {170, 90}), label, 38, kWhite);
  button->AddComponent<engine::Button>();
  return button;
}

}  // namespace

// The callback is stored before Build makes anything that can be pressed. The overlay destroys
// itself later, so a caller that keeps the returned pointer should hold it weakly.
AdOverlay* AdOverlay::Open(AdKind kind, Choice onChoice) {
  GameObject* root = GameObject::Create(kRootName);
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  auto* overlay = root->AddComponent<AdOverlay>();
  overlay->onChoice_ = std::move(onChoice);
  overlay->rewarded_ = kind == AdKind::Rewarded;
  overlay->Build(kind);
  return overlay;
}

void AdOverlay::Build(AdKind kind) {
  GameObject* root = gameObject();
  // The backdrop takes every press, so nothing under the ad reacts.
  GameObject* backdrop = GameObject::Create("backdrop", root);
  engine::RectTransform* rt = backdrop->AddRectTransform();
  // The anchors span the parent from corner to corner, so a size delta of zero fills it at any
  // screen size.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  backdrop->AddComponent<engine::Image>()->SetColor(kBackdrop);

  GameObject* card = Centred("card", root, {0, 0}, {620, 540});
  AddArt(card, "panel_light", kPanelBorder, kCream);
  // Marked as what it is: an advertisement, played by the desktop's stand-in.
  GameObject* badge = Centred("badge", card, {-220, 220}, {120, 64});
  AddArt(badge, "button_orange", kButtonBorder, kOrange);
  AddText(Centred("label", badge, {0, 4}, {120, 56}), "广告", 30, kWhite);
  AddText(Centred("title", card, {0, 150}, {560, 80}), kind == AdKind::Rewarded ? "激励视频" : "插屏广告", 48,
          kInk);
  AddText(Centred("hint", card, {0, 92}, {560, 44}), "桌面版的广告替身", 26, kSoftInk);
  // Starts with the full count, so the card reads correctly before the first Update.
  countdown_ = AddText(Centred("countdown", card, {0, -20}, {200, 160}), std::to_string(kCountdownSeconds),
                       110, kOrange);

  buttons_ = Centred("buttons", card, {0, -170}, {560, 110});
  struct Offer {
    const char* node;
    const char* look;
    Color fallback;
    const char* label;
    AdOutcome outcome;
  };
  const Offer offers[] = {{"watchBtn", "green", {0.35f, 0.82f, 0.35f, 1}, "看完", AdOutcome::Reward},
                          {"skipBtn", "grey", {0.65f, 0.69f, 0.74f, 1}, "跳过", AdOutcome::Skip},
                          {"failBtn", "orange", kOrange, "失败", AdOutcome::Fail}};
  // The centres fall at -190, 0 and 190. Buttons 170 wide leave gaps of 20 and span -275 to 275,
  // which fits the 560 wide row.
  float x = -190;
  for (const Offer& offer : offers) {
    GameObject* button = AddButton(buttons_, offer.node, {x, 0}, offer.look, offer.fallback, offer.label);
    // The outcome is copied into the handler, because the offers array is gone once Build returns.
    button->GetComponent<engine::Button>()->onClick.AddListener(
        engine::Delegate<>([this, outcome = offer.outcome] { Choose(outcome); }, this));
    x += 190;
  }
  // Hidden until the countdown ends; Update also reads this state to know whether it is still
  // counting.
  buttons_->SetActive(false);

  note_ = Centred("note", card, {0, -60}, {560, 300});
  // Left empty here: Choose looks this node up by the name "text" and fills in the reason, so the
  // two names must match.
  AddText(Centred("text", note_, {0, 50}, {560, 120}), "", 36, kInk);
  // Closing the note only removes the overlay; the outcome was reported when the note appeared.
  AddButton(note_, "okBtn", {0, -110}, "green", {0.35f, 0.82f, 0.35f, 1}, "知道了")
      ->GetComponent<engine::Button>()
      ->onClick.AddListener(engine::Delegate<>([this] { GameObject::Destroy(gameObject()); }, this));
  note_->SetActive(false);
}

void AdOverlay::Update() {
  if (answered_ || buttons_->activeSelf()) return;
  // Real time: a paused game does not hold up the ad.
  elapsed_ += engine::Time::UnscaledDeltaTime();
  // Rounded up for display: after 0.4 seconds 2.6 are left and the card shows 3, after 2.1 seconds
  // it shows 1. Zero is not shown, because at that point the buttons take over.
  const float left = kCountdownSeconds - elapsed_;
  if (left > 0) {
    countdown_->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    return;
  }
  countdown_->gameObject()->SetActive(false);
  buttons_->SetActive(true);
}

void AdOverlay::Choose(AdOutcome outcome) {
  // Only the first press counts, so the callback cannot run twice.
  if (answered_) return;
  answered_ = true;
  // Moved into a local, so the call at the end does not depend on a member of an overlay already
  // given up for destruction.
  Choice choice = std::exchange(onChoice_, nullptr);
  // A video that was not watched to the end tells the player why nothing
  // came, until they close the note.
  if (rewarded_ && outcome != AdOutcome::Reward) {
    buttons_->SetActive(false);
    note_->Find("text")->GetComponent<engine::Text>()->SetText(
        outcome == AdOutcome::Skip ? "视频没有看完，\n没有获得奖励" : "视频没能播放，\n没有获得奖励");
    note_->SetActive(true);
  } else {
    GameObject::Destroy(gameObject());
  }
  // Called last, when the overlay has settled its own state, so whatever the callback does finds
  // the ad already answered.
  choice(outcome);
}

}  // namespace host
