#include "host/ad_overlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/delegate.h"
#include "engine/game_object.h"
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

constexpr Color kBackdrop{0, 0, 0, 0.75f};
constexpr Color kCard{0.16f, 0.18f, 0.24f, 1};
constexpr Color kInk{0.96f, 0.96f, 0.98f, 1};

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

engine::Text* AddText(GameObject* o, const std::string& text, int size) {
  auto* t = o->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(kInk);
  t->SetAlignment(engine::TextAlignment::MiddleCenter);
  t->SetRaycastTarget(false);
  return t;
}

void AddImage(GameObject* o, Color color) { o->AddComponent<engine::Image>()->SetColor(color); }

}  // namespace

AdOverlay* AdOverlay::Open(AdKind kind, Choice onChoice) {
  GameObject* root = GameObject::Create(kRootName);
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  auto* overlay = root->AddComponent<AdOverlay>();
  overlay->onChoice_ = std::move(onChoice);
  overlay->Build(kind);
  return overlay;
}

void AdOverlay::Build(AdKind kind) {
  GameObject* root = gameObject();
  // The backdrop takes every press, so nothing under the ad reacts.
  GameObject* backdrop = GameObject::Create("backdrop", root);
  engine::RectTransform* rt = backdrop->AddRectTransform();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  AddImage(backdrop, kBackdrop);

  GameObject* card = Centred("card", root, {0, 0}, {600, 460});
  AddImage(card, kCard);
  AddText(Centred("title", card, {0, 160}, {560, 80}),
          kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial", 44);
  countdown_ =
      AddText(Centred("countdown", card, {0, 10}, {200, 160}), std::to_string(kCountdownSeconds), 96);

  buttons_ = Centred("buttons", card, {0, -140}, {560, 110});
  struct Offer {
    const char* node;
    const char* label;
    AdOutcome outcome;
  };
  const Offer offers[] = {{"watchBtn", "Watch", AdOutcome::Reward},
                          {"skipBtn", "Skip", AdOutcome::Skip},
                          {"failBtn", "Fail", AdOutcome::Fail}};
  float x = -190;
  for (const auto& [node, label, outcome] : offers) {
    GameObject* button = Centred(node, buttons_, {x, 0}, {170, 100});
    AddImage(button, {0.99f, 0.55f, 0.20f, 1});
    AddText(Centred("label", button, {0, 0}, {170, 100}), label, 36);
    button->AddComponent<engine::Button>()->onClick.AddListener(
        engine::Delegate<>([this, outcome = outcome] { Choose(outcome); }, this));
    x += 190;
  }
  buttons_->SetActive(false);
}

void AdOverlay::Update() {
  if (buttons_->activeSelf()) return;
  // Real time: a paused game does not hold up the ad.
  elapsed_ += engine::Time::UnscaledDeltaTime();
  const float left = kCountdownSeconds - elapsed_;
  if (left > 0) {
    countdown_->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    return;
  }
  countdown_->gameObject()->SetActive(false);
  buttons_->SetActive(true);
}

void AdOverlay::Choose(AdOutcome outcome) {
  if (!onChoice_) return;
  Choice choice = std::exchange(onChoice_, nullptr);
  GameObject::Destroy(gameObject());
  choice(outcome);
}

}  // namespace host
