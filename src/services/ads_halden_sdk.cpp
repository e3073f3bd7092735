/*
 * Starts the ad SDK, sends ad requests to the host and runs their stored actions later. A request
 * stores its action, restarts the gate and then calls the host; the wait routines run the action
 * after the delay. There is one slot for videos and one for interstitials, so a new request
 * replaces an action of its kind that is still waiting.
 */
#include "services/ads_halden_sdk.h"

#include <memory>
#include <utility>

#include "app/game_manager.h"
#include "engine/log.h"
#include "services/ad_callbacks.h"
#include "services/host_call.h"

namespace {

// Runs a stored action once: it is cleared first, so a request made by the
// action itself is kept.
void RunOnce(engine::Delegate<>& stored) {
  engine::Delegate<> action = std::exchange(stored, {});
  // An empty slot, as left by an earlier run, is skipped here too.
  if (action && action.Alive()) action();
}

}  // namespace

void ADS_HaldenSdk::InitAds() {
  engine::Log::Info("qorv ads starting the ad SDK");
  auto callback = std::make_shared<InitCallback>();
  TryHost("InitAds", [&] { javaClass.CallStatic("InitSdk", SDKApplication, AppKey, callback); });
}

bool ADS_HaldenSdk::PlayStimulateAds(engine::Delegate<> CallBack, const std::string& /*stimulateID*/) {
  auto callback = std::make_shared<IVideoIAdCallback>();
  // Stored before the host call, so the action is already in place however soon the report comes.
  VideoAdsSuccedAction = std::move(CallBack);
  RestartInterstitialGate();
  TryHost("PlayStimulateAds", [&] { javaClass.CallStatic("ShowVideoAds", VideoId, callback); });
  return true;
}

void ADS_HaldenSdk::PlayInsertAds(engine::Delegate<> CallBack, const std::string& /*locate*/,
                                  const std::string& /*insertID*/) {
  engine::Log::Info("11111111111111111");
  // A refused request leaves the stored action and the gate as they were, and its own CallBack is
  // dropped without running.
  if (!GameManager::Instance().interstitialAllowed) return;
  engine::Log::Info("22222222222");
  auto callback = std::make_shared<IVideoIAdCallback>();
  InsertAdsSuccedAction = std::move(CallBack);
  RestartInterstitialGate();
  TryHost("PlayInsertAds", [&] { javaClass.CallStatic("ShowScreenAds", InsertID, callback); });
}

engine::Routine ADS_HaldenSdk::VideoWaitGetAward() {
  co_await engine::WaitSeconds(kRewardDelaySeconds);
  RunOnce(Instance().VideoAdsSuccedAction);
}

engine::Routine ADS_HaldenSdk::InsertWaitGetAward() {
  co_await engine::WaitSeconds(kRewardDelaySeconds);
  RunOnce(Instance().InsertAdsSuccedAction);
}

void ADS_HaldenSdk::RestartInterstitialGate() {
  GameManager& gate = GameManager::Instance();
  gate.adSecondsCounter = 0;
  // Clearing the counter alone would leave an already open gate open, and the next interstitial
  // request would pass at once.
  gate.interstitialAllowed = false;
}
