#include "services/sdk_test.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "services/ads_halden_sdk.h"

void SdkTest::Start() {
  rewardAction_ = engine::Delegate<>(this, &SdkTest::OnReward);
  if (auto* button = gameObject()->GetComponent<engine::Button>())
    button->onClick.AddListener(engine::Delegate<>(this, &SdkTest::OnClick));
}

void SdkTest::OnClick() { ADS_HaldenSdk::Instance().PlayStimulateAds(rewardAction_); }

void SdkTest::OnReward() { engine::Log::Info("SdkTest: the reward arrived"); }
