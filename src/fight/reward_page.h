#pragma once

#include <concepts>

#include "engine/delegate.h"
#include "fight/page_effects.h"
#include "framework/ui_page.h"

namespace engine {
class SkeletonAnimation;
}

// A page that offers gold once: for a rewarded video or at once, then closes
// itself a little later. However many taps, videos and ad reports reach it,
// the first claim taken is the only one paid; the page's buttons keep their
// own guards on top of that.
class RewardPage : public UIPage {
 protected:
  // True the first time only: the caller pays, every later caller stops.
  bool TakeOffer();
  bool offerTaken() const { return offerTaken_; }

  // Adds the gold to the record and saves it with whatever else changed.
  static void PayGold(double amount);
  // The gold that flies to the counter, with its sound.
  static void ShowGoldFlying(engine::SkeletonAnimation* graphic);

  // Plays a rewarded video whose report runs `grant` on this page; with
  // videos off `grant` runs at once. A report that comes after the page has
  // closed finds no page and pays nothing.
  template <std::derived_from<RewardPage> P>
  void WatchVideo(P* page, void (P::*grant)()) {
    PlayRewardedVideo(engine::Delegate<>(page, grant));
  }

  // Pops this page without animation, once; the offer is over then.
  void ClosePage();
  // ClosePage after `seconds` of unscaled time, unless the page is gone.
  void ClosePageLater(float seconds);

 private:
  bool offerTaken_ = false;
  bool closing_ = false;
};
