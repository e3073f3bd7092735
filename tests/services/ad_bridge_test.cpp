/*
 * Checks the bridge from the game to the host's ad SDK against a scripted host, which records each
 * call and answers as a test has queued. A video request keeps the caller's action, the host's
 * report arrives on a later frame, and 50 ms after it the kept action runs and is cleared. Beside
 * this, GameManager counts seconds toward the next interstitial, and ad requests and rewards set
 * that count back to 0. The SDK component binds the host when it starts, so tests call StartSdk
 * before making requests, and script a failing init before that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/java_bridge.h"
#include "engine/template.h"
#include "services/ad_callbacks.h"
#include "services/service_types.h"
#include "services_fixture.h"
#include "temp_resources.h"

namespace {

using engine::JavaNames;
using engine::JavaValue;
using engine::LogLevel;
using host::AdOutcome;

// The ids differ from each other, so an argument seen by the host shows which field it came from:
// 22 can only be InsertID.
constexpr const char* kSettings = R"({"AppKey": "key-7f3a9c", "VideoId": 11, "InsertID": 22, "LanguageID": 3,
  "applicationIdentifier": "com.example.mergefight",
  "device": {"id": "d", "manu": "m", "board": "b", "brand": "b", "model": "m", "buildVersion": "1",
             "country": "c", "provider": "p", "network": "wifi", "isTablet": false}})";

// The ad bridge over the scripted host, with a HaldenSDK in the scene and
// the build's settings in place.
class AdBridgeTest : public ServicesTest {
 protected:
  // The file is written before StartSdk creates the component, which fills its unset fields from
  // it.
  AdBridgeTest() { resources_.Write("BuildSettings.json", kSettings); }

  // Creates the component as a template would, then lets it start.
  void StartSdk(const std::string& fields = "") {
    RegisterServiceTypes();
    // The text in fields is pasted into the component's JSON, so it must be a list of members
    // without a leading comma, such as "VideoId": 5.
    auto t = engine::Template::Parse("Prefab/Ads", R"({"name": "Ads", "components": [{"type": "HaldenSDK")" +
                                                       (fields.empty() ? "" : ", " + fields) + "}]}");
    t->Instantiate();
    engine_->Frame();
  }

  ADS_HaldenSdk& Ads() { return ADS_HaldenSdk::Instance(); }
  GameManager& Gate() { return GameManager::Instance(); }
  // An action that counts its runs.
  engine::Delegate<> Counter(int& runs) {
    // The action holds a reference to runs, so the counter must outlive each frame in which the
    // action could still run.
    return engine::Delegate<>([&runs] { ++runs; });
  }
  size_t Shown(const char* method) const { return host_->CallsOf(method).size(); }

  TempResources resources_;
};

TEST_F(AdBridgeTest, CreatingTheComponentBindsTheHostAndStartsTheSdk) {
  StartSdk();
  const auto init = host_->CallsOf("InitSdk");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].className, JavaNames::InPackage(JavaNames::kApplicationClass));
  ASSERT_EQ(init[0].args.size(), 3u);
  EXPECT_EQ(init[0].args[0], JavaValue(Ads().SDKApplication));
  EXPECT_FALSE(Ads().SDKApplication.IsNull());
  EXPECT_FALSE(Ads().SDKActivity.IsNull());
  EXPECT_EQ(init[0].args[1], JavaValue("key-7f3a9c"));
  EXPECT_EQ(init[0].args[2].As<engine::JavaProxyRef>()->javaInterface(), JavaNames::kInitCallback);
  // The answer to the init call comes with a later frame, not during the call.
  engine_->Frame();
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "SDK init success"));
}

TEST_F(AdBridgeTest, FieldsSetInTheTemplateWinOverTheSettings) {
  StartSdk(R"("AppKey": "from-template", "VideoId": 5)");
  EXPECT_EQ(Ads().AppKey, "from-template");
  EXPECT_EQ(Ads().VideoId, 5);
  EXPECT_EQ(Ads().InsertID, 22);
  EXPECT_EQ(Ads().LanguageID, 3);
  Ads().PlayStimulateAds({});
  // The template's 5 reaches the host in place of the 11 from the settings. An empty action does
  // not hold the request back.
  EXPECT_EQ(host_->CallsOf("ShowVideoAds").at(0).args.at(0), JavaValue(int32_t{5}));
}

TEST_F(AdBridgeTest, AFailedInitIsLoggedAndTheGameGoesOn) {
  host_->FailInit(7, "bad key");
  StartSdk();
  engine_->Frame();
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "sdk init failed,7,msg=bad key"));
}

TEST_F(AdBridgeTest, TheInterstitialWaitsFor60CountedSeconds) {
  // With half-second frames the counter rises on every second frame, which lets the test stop
  // between 59 and 60.
  engine_->GetVirtualClock()->SetStep(0.5);
  StartSdk();
  while (Gate().adSecondsCounter < 59) engine_->Frame();
  log_.Clear();
  // At 59 the request is logged but ends at the gate, before any call to the host.
  Ads().PlayInsertAds();
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "11111111111111111"));
  EXPECT_FALSE(log_.Contains(LogLevel::Info, "22222222222"));
  EXPECT_EQ(Shown("ShowScreenAds"), 0u);

  engine_->Frame();  // half a second: still 59
  Ads().PlayInsertAds();
  EXPECT_EQ(Shown("ShowScreenAds"), 0u);
  EXPECT_EQ(Gate().adSecondsCounter, 59);

  engine_->Frame();
  EXPECT_EQ(Gate().adSecondsCounter, 60);
  EXPECT_TRUE(Gate().interstitialAllowed);
  Ads().PlayInsertAds();
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "22222222222"));
  ASSERT_EQ(Shown("ShowScreenAds"), 1u);
  EXPECT_EQ(host_->CallsOf("ShowScreenAds")[0].args.at(0), JavaValue(int32_t{22}));
  // No frame has run since the request, so the request itself set the count from 60 to 0 and
  // closed the gate.
  EXPECT_EQ(Gate().adSecondsCounter, 0);
  EXPECT_FALSE(Gate().interstitialAllowed);
}

TEST_F(AdBridgeTest, ALongFrameCountsAsOneSecond) {
  StartSdk();
  const int before = Gate().adSecondsCounter;
  engine_->GetVirtualClock()->SetNextStep(2.5);
  engine_->Frame();
  EXPECT_EQ(Gate().adSecondsCounter, before + 1);
  // The 2.5 s frame adds 1, not 2, and the remaining 1.5 s are dropped, not carried into the next
  // second.
  EXPECT_EQ(engine_->GetWorld().FindObjectOfType<HaldenSDK>()->outboardTime, 0);
}

TEST_F(AdBridgeTest, TheRewardRuns50MillisecondsAfterTheReport) {
  // Frames of 20 ms place the 50 ms wait between two frames: after the report, two frames make 40
  // ms and the third makes 60 ms.
  engine_->GetVirtualClock()->SetStep(0.02);
  StartSdk();
  int runs = 0;
  host_->QueueAdOutcome(AdOutcome::Reward);
  // The count is set to 30 by hand before the request and again after it, so that each of the two
  // restarts can be seen on its own.
  Gate().adSecondsCounter = 30;
  EXPECT_TRUE(Ads().PlayStimulateAds(Counter(runs)));
  EXPECT_EQ(Gate().adSecondsCounter, 0);
  Gate().adSecondsCounter = 30;

  engine_->Frame();  // the report arrives and restarts the gate
  EXPECT_EQ(Gate().adSecondsCounter, 0);
  engine_->RunFrames(2);
  EXPECT_EQ(runs, 0);
  engine_->Frame();
  EXPECT_EQ(runs, 1);
  // Run and cleared: nothing is left to pay again.
  EXPECT_FALSE(static_cast<bool>(Ads().VideoAdsSuccedAction));
  engine_->RunSeconds(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdBridgeTest, ADoubleReportPaysOnce) {
  StartSdk();
  int runs = 0;
  host_->QueueAdOutcome(AdOutcome::DoubleReport);
  Ads().PlayStimulateAds(Counter(runs));
  engine_->RunSeconds(1);
  EXPECT_EQ(runs, 1);
  // The first report has used up the reward, so the second one only leaves this warning.
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "qorv ads a second reward report for one video pays nothing"));
}

TEST_F(AdBridgeTest, OfTwoRequestsBeforeAnyRewardOnlyTheSecondPaysAndOnlyOnce) {
  StartSdk();
  int first = 0, second = 0;
  Ads().PlayStimulateAds(Counter(first));
  // There is one place for the action, so this request replaces the first one's action, which is
  // then never paid.
  Ads().PlayStimulateAds(Counter(second));
  ASSERT_EQ(host_->AdRequests().size(), 2u);

  // The reports are given by hand, in the order of the requests. The counts are read after both,
  // so the test does not fix which report pays the second action, only that it is paid once.
  host::Host::Answer(host_->AdRequests()[0], AdOutcome::Reward);
  engine_->RunSeconds(0.5);
  host::Host::Answer(host_->AdRequests()[1], AdOutcome::Reward);
  engine_->RunSeconds(0.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdBridgeTest, ARequestMadeDuringTheWaitIsTheOneThatRuns) {
  // Frames of 10 ms leave room for a new request inside the 50 ms wait. The action is taken at the
  // end of the wait, not when the report arrives, so the newer one runs.
  engine_->GetVirtualClock()->SetStep(0.01);
  StartSdk();
  int first = 0, second = 0;
  host_->QueueAdOutcome(AdOutcome::Reward);
  Ads().PlayStimulateAds(Counter(first));
  engine_->Frame();  // reported; the wait starts
  Ads().PlayStimulateAds(Counter(second));
  engine_->RunSeconds(0.1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdBridgeTest, AFailedVideoPaysNothingButStillRestartsTheGate) {
  StartSdk();
  int runs = 0;
  host_->QueueAdOutcome(AdOutcome::Fail);
  Gate().adSecondsCounter = 75;
  Gate().interstitialAllowed = true;
  Ads().PlayStimulateAds(Counter(runs));
  // The gate restarts with the request, before any answer, so the outcome of the video makes no
  // difference to it.
  EXPECT_EQ(Gate().adSecondsCounter, 0);
  EXPECT_FALSE(Gate().interstitialAllowed);
  engine_->RunSeconds(1);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "-onVideoShowFail-1004no ad to show"));
}

TEST_F(AdBridgeTest, AnAdThatNeverAnswersLeavesTheGameUsable) {
  StartSdk();
  int lost = 0, later = 0;
  // The host takes the request and never reports, so the action stays unpaid while the frames go
  // on.
  host_->QueueAdOutcome(AdOutcome::NoAnswer);
  Ads().PlayStimulateAds(Counter(lost));
  engine_->RunSeconds(5);
  EXPECT_EQ(lost, 0);
  EXPECT_GE(Gate().adSecondsCounter, 4);  // the gate counts on

  host_->QueueAdOutcome(AdOutcome::Reward);
  // The new request replaces the action still waiting from the lost one, so the reward pays only
  // the new action.
  Ads().PlayStimulateAds(Counter(later));
  engine_->RunSeconds(0.5);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(lost, 0);
}

TEST_F(AdBridgeTest, AnActionWhoseObjectIsGoneDoesNotRun) {
  StartSdk();
  int runs = 0;
  engine::GameObject* page = engine::GameObject::Create("page");
  host_->QueueAdOutcome(AdOutcome::Reward);
  // The page is given to the delegate as its owner. It is destroyed before the report arrives, so
  // the reward finds the owner gone and skips the action.
  Ads().PlayStimulateAds(engine::Delegate<>([&runs] { ++runs; }, page));
  engine::GameObject::Destroy(page);
  engine_->RunSeconds(0.5);
  EXPECT_EQ(runs, 0);
}

TEST_F(AdBridgeTest, AHostCallThatRaisesIsLoggedAndTheGameGoesOn) {
  // Each case names the host method that raises, the operation named in the log and the request
  // that leads to the call.
  const struct {
    const char* member;
    const char* operation;
    std::function<void(ADS_HaldenSdk&)> request;
  } cases[] = {
      {"InitSdk", "InitAds", [](ADS_HaldenSdk& ads) { ads.InitAds(); }},
      {"ShowVideoAds", "PlayStimulateAds", [](ADS_HaldenSdk& ads) { ads.PlayStimulateAds({}); }},
      {"ShowScreenAds", "PlayInsertAds",
       [](ADS_HaldenSdk& ads) {
         // The gate is opened by hand; otherwise the request would end there and never reach the
         // host call that has to raise.
         GameManager::Instance().interstitialAllowed = true;
         ads.PlayInsertAds();
       }},
  };
  // The component starts before any failure is set, so its own InitSdk call succeeds and the
  // repeated one in the first case raises.
  StartSdk();
  for (const auto& c : cases) {
    host_->FailNext(c.member);
    EXPECT_NO_THROW(c.request(Ads())) << c.member;
    EXPECT_TRUE(log_.Contains(LogLevel::Error, std::string("qorv host ") + c.operation +
                                                   " failed: java.lang.RuntimeException: " + c.member +
                                                   " failed on request"))
        << c.member;
  }
  // A failure applies to one call only, so a normal request after all three must reach the host
  // and pay.
  int runs = 0;
  host_->QueueAdOutcome(AdOutcome::Reward);
  Ads().PlayStimulateAds(Counter(runs));
  engine_->RunSeconds(0.5);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdBridgeTest, WithoutAHostEveryRequestIsLoggedAndNothingBreaks) {
  // The host goes away before the component starts, so the binding fails first and the later
  // request has no object to call.
  host_.reset();
  StartSdk();
  int runs = 0;
  // The return value is true even though the call fails; that no video was shown appears only in
  // the log and in the action that never runs.
  EXPECT_TRUE(Ads().PlayStimulateAds(Counter(runs)));
  engine_->RunSeconds(1);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(log_.Contains(
      LogLevel::Error,
      "qorv host binding the ad SDK failed: java.lang.ClassNotFoundException: GameApplication"));
  EXPECT_TRUE(log_.Contains(
      LogLevel::Error,
      "qorv host PlayStimulateAds failed: java.lang.NullPointerException: ShowVideoAds on null"));
}

TEST_F(AdBridgeTest, NeitherTheKeyNorTheApplicationIdentifierIsLogged) {
  // The test goes through the paths that write messages: a rejected init, a call that raises and a
  // video that fails.
  host_->FailInit(3, "rejected");
  host_->FailNext("ShowVideoAds");
  StartSdk();
  Ads().PlayStimulateAds({});
  // The raising call has used up its failure, so this second request reaches the host and gets the
  // failed outcome.
  host_->QueueAdOutcome(AdOutcome::Fail);
  Ads().PlayStimulateAds({});
  engine_->RunSeconds(1);
  // With an empty log the loop below would pass without checking anything.
  ASSERT_FALSE(log_.Lines().empty());
  for (const auto& line : log_.Lines()) {
    EXPECT_EQ(line.text.find("key-7f3a9c"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(engine_->App().Identifier()), std::string::npos) << line.text;
  }
}

}  // namespace
