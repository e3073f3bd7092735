/*
 * Takes a star rating from five buttons and mirrors it on five toggles. Each star button leads to
 * Rate, which stores the score, redraws the stars and closes the page; a low score then brings up
 * the feedback panel.
 */
#include "fight/rate_page.h"

#include <utility>

#include "engine/delegate.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/ui_manager.h"

void RatePage::OnReceiveData(const PageArgs& /*data*/) {}

void RatePage::Start() {
  BindButtons(true);
  // Must be filled before ShowStars, which reads the toggles through this array; star 1 sits at
  // index 0.
  toggles = {toggle1, toggle2, toggle3, toggle4, toggle5};
  ShowStars(score);
}

void RatePage::OnDestroy() { BindButtons(false); }

void RatePage::BindButtons(bool bind) {
  BindButton(bind, b1, this, &RatePage::OnStar1Clicked);
  BindButton(bind, b2, this, &RatePage::OnStar2Clicked);
  BindButton(bind, b3, this, &RatePage::OnStar3Clicked);
  BindButton(bind, b4, this, &RatePage::OnStar4Clicked);
  BindButton(bind, b5, this, &RatePage::OnStar5Clicked);
  BindButton(bind, closeBtn, this, &RatePage::OnCloseClicked);
}

// For n = 3 stars 1 to 3 go on and 4 and 5 go off; 0 clears them all. The toggles are set without
// notifying their listeners.
void RatePage::ShowStars(int32_t n) {
  for (int32_t i = kStars; i >= 1; --i)
    if (engine::Toggle* star = toggles[size_t(i - 1)]) star->SetIsOnWithoutNotify(i <= n);
}

void RatePage::Rate(int32_t n) {
  PlayClickSound();
  score = n;
  ShowStars(n);
  UIManager::Instance().PopPage(std::nullopt, PageAnimation::None);
  if (n <= 3) UIManager::InstantiateOnCanvas(kFeedBackPanel);
}

void RatePage::OnCloseClicked() {
  PlayClickSound();
  UIManager::Instance().PopPage(std::nullopt, PageAnimation::None);
}
