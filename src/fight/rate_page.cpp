#include "fight/rate_page.h"

#include <utility>

#include "engine/delegate.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "fight/fight_feedback.h"
#include "framework/ui_manager.h"

namespace {
constexpr const char* kClick = "Audio/click.wav";
}  // namespace

void RatePage::OnReceiveData(const PageArgs& /*data*/) {}

void RatePage::Start() {
  BindButtons(true);
  toggles = {toggle1, toggle2, toggle3, toggle4, toggle5};
  ShowStars(score);
}

void RatePage::OnDestroy() { BindButtons(false); }

void RatePage::BindButtons(bool bind) {
  const std::pair<engine::Button*, void (RatePage::*)()> buttons[] = {
      {b1, &RatePage::OnStar1Clicked}, {b2, &RatePage::OnStar2Clicked},
      {b3, &RatePage::OnStar3Clicked}, {b4, &RatePage::OnStar4Clicked},
      {b5, &RatePage::OnStar5Clicked}, {closeBtn, &RatePage::OnCloseClicked}};
  for (auto [button, method] : buttons) {
    if (!button) continue;
    const engine::Delegate<> handler(this, method);
    bind ? button->onClick.AddListener(handler) : button->onClick.RemoveListener(handler);
  }
}

void RatePage::ShowStars(int32_t n) {
  for (int32_t i = kStars; i >= 1; --i)
    if (engine::Toggle* star = toggles[size_t(i - 1)]) star->SetIsOnWithoutNotify(i <= n);
}

void RatePage::Rate(int32_t n) {
  PlayFightEffect(kClick);
  score = n;
  ShowStars(n);
  UIManager::Instance().PopPage(std::nullopt, PageAnimation::None);
  if (n <= 3) UIManager::InstantiateOnCanvas(kFeedBackPanel);
}

void RatePage::OnCloseClicked() {
  PlayFightEffect(kClick);
  UIManager::Instance().PopPage(std::nullopt, PageAnimation::None);
}
