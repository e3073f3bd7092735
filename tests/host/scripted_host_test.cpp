/*
 * Checks the scripted host, whose ad answers and failures are set by the test instead of a player.
 * Calls go in through the Java-style classes; the host records them and posts its callbacks, which
 * reach the journal when a frame runs. A test therefore makes a call, runs a frame and only then
 * reads the journal. The last test destroys the host and checks that its classes and waiting
 * callbacks go with it.
 */
#include "host/scripted_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "host/recording_callbacks.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaException;
using engine::AndroidJavaObject;
using engine::JavaNames;
using engine::JavaValue;
using host::AdKind;
using host::AdOutcome;

std::string Class(std::string_view suffix) { return JavaNames::InPackage(suffix); }

class ScriptedHostTest : public EngineTest {
 protected:
  // Every text fact has a different value, so a getter that returned its neighbour's fact would
  // fail. The host is installed here, so its classes exist before a test body starts.
  ScriptedHostTest() {
    engine::DeviceFacts facts;
    facts.id = "dev-1", facts.manu = "Maker", facts.board = "board-7", facts.brand = "Brand";
    facts.model = "Model X", facts.buildVersion = "13", facts.country = "NZ", facts.provider = "Carrier";
    facts.network = "4g", facts.isTablet = true;
    host_ = host::InstallScriptedHost(engine_, facts);
  }

  // Reads a static field through the bridge, and the host records that read as a call of its own.
  // Tests that count calls must include it.
  AndroidJavaObject Activity() const {
    return AndroidJavaClass(Class(JavaNames::kActivityClass)).GetStatic<AndroidJavaObject>("currentActivity");
  }
  AndroidJavaClass Application() const { return AndroidJavaClass(Class(JavaNames::kApplicationClass)); }

  std::vector<std::string> journal_;
  std::shared_ptr<RecordingAdCallback> callback_ = std::make_shared<RecordingAdCallback>(journal_);
  std::shared_ptr<host::ScriptedHost> host_;
};

TEST_F(ScriptedHostTest, TheNativeCallClassReportsTheDeviceFacts) {
  const AndroidJavaClass native(Class(JavaNames::kNativeCallClass));
  const std::pair<const char*, const char*> facts[] = {
      {"GetDeviceId", "dev-1"},   {"GetDeviceManu", "Maker"},   {"GetDeviceBoard", "board-7"},
      {"GetPhoneBrand", "Brand"}, {"GetPhoneModel", "Model X"}, {"GetBuildVersion", "13"},
      {"GetCountry", "NZ"},       {"GetProvider", "Carrier"},   {"GetNetwork", "4g"}};
  for (const auto& [method, value] : facts)
    EXPECT_EQ(native.CallStatic<std::string>(method), value) << method;
  EXPECT_TRUE(native.CallStatic<bool>("IsTablet"));
}

TEST_F(ScriptedHostTest, OfflineTheNetworkIsNotReachable) {
  const AndroidJavaClass native(Class(JavaNames::kNativeCallClass));
  EXPECT_TRUE(Activity().Call<bool>("IsNetworkConnected"));
  // The device facts still say "4g"; being offline takes precedence over them.
  host_->SetOnline(false);
  EXPECT_FALSE(Activity().Call<bool>("IsNetworkConnected"));
  EXPECT_EQ(native.CallStatic<std::string>("GetNetwork"), "notReachable");
}

TEST_F(ScriptedHostTest, ThePlayerAndTheActivityClassShareTheRunningActivity) {
  const auto fromPlayer =
      AndroidJavaClass(Class(JavaNames::kPlayerClass)).GetStatic<AndroidJavaObject>("currentActivity");
  EXPECT_FALSE(fromPlayer.IsNull());
  EXPECT_EQ(fromPlayer, Activity());
  // Sets the flag through the Java object and reads it back from the host, which shows that the
  // object is tied to this host.
  Activity().Call("IsPlayingRewardAdOrInsertAd", true);
  EXPECT_TRUE(host_->playingAd());
}

TEST_F(ScriptedHostTest, EveryCallIsRecordedWithItsArguments) {
  AndroidJavaClass(Class(JavaNames::kNativeCallClass)).CallStatic("DoVibrator", 30);
  Activity().Call("doVibrator", int64_t{500});

  const auto& calls = host_->Calls();
  // Three entries for two vibrations, because Activity() reads currentActivity in between.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].className, Class(JavaNames::kNativeCallClass));
  EXPECT_EQ(calls[0].member, "DoVibrator");
  // Recorded values keep their integer width: this one is 32 bits and the activity's is 64, so the
  // expected types must match as well as the numbers.
  EXPECT_EQ(calls[0].args, std::vector<JavaValue>{JavaValue(int32_t{30})});
  EXPECT_EQ(calls[1].className, Class(JavaNames::kActivityClass));
  EXPECT_EQ(calls[1].member, "currentActivity");
  EXPECT_EQ(calls[2].member, "doVibrator");
  EXPECT_EQ(calls[2].args, std::vector<JavaValue>{JavaValue(int64_t{500})});
  // Member names are matched by case, so the static DoVibrator is not counted.
  EXPECT_EQ(host_->CallsOf("doVibrator").size(), 1u);
}

// The scripted failure waits for its own member: GetProvider passes without using it up. The first
// GetCountry then throws and the second works again.
TEST_F(ScriptedHostTest, FailNextRaisesOnTheNextCallOfThatMemberOnly) {
  const AndroidJavaClass native(Class(JavaNames::kNativeCallClass));
  host_->FailNext("GetCountry");
  EXPECT_EQ(native.CallStatic<std::string>("GetProvider"), "Carrier");
  EXPECT_THROW(native.CallStatic<std::string>("GetCountry"), AndroidJavaException);
  EXPECT_EQ(native.CallStatic<std::string>("GetCountry"), "NZ");
  // The failed call is on the record too.
  EXPECT_EQ(host_->CallsOf("GetCountry").size(), 2u);
}

// DoubleReport repeats a different callback for each kind: the reward for a video, the close for
// an interstitial.
TEST_F(ScriptedHostTest, QueuedOutcomesAnswerInTheSdksOrderWithTheNextFrame) {
  const struct {
    const char* method;
    AdOutcome outcome;
    std::vector<std::string> expected;
  } cases[] = {
      {"ShowVideoAds", AdOutcome::Reward, kWatchedVideo},
      {"ShowVideoAds", AdOutcome::Skip, kSkippedVideo},
      {"ShowVideoAds", AdOutcome::Fail, kFailedShow},
      {"ShowVideoAds", AdOutcome::NoAnswer, {}},
      {"ShowVideoAds",
       AdOutcome::DoubleReport,
       {"onAdShow", "onAdComplete", "onAdReward", "onAdReward", "onAdClose"}},
      {"ShowScreenAds", AdOutcome::Reward, kShownInterstitial},
      {"ShowScreenAds", AdOutcome::Skip, kShownInterstitial},
      {"ShowScreenAds", AdOutcome::Fail, kFailedShow},
      {"ShowScreenAds", AdOutcome::DoubleReport, {"onAdShow", "onAdClose", "onAdClose"}},
  };
  for (const auto& c : cases) {
    journal_.clear();
    // Queued before the request, since a request that finds no outcome waits until it is answered
    // by hand.
    host_->QueueAdOutcome(c.outcome);
    Application().CallStatic(c.method, 7, callback_);
    // Nothing may be called from inside the request itself; the answer comes with the frame.
    EXPECT_TRUE(journal_.empty()) << c.method;
    engine_.Frame();
    EXPECT_EQ(journal_, c.expected) << c.method << " " << int(c.outcome);
  }
}

// With no outcome queued the request just stays in AdRequests, with its kind and placement, for as
// many frames as the test likes.
TEST_F(ScriptedHostTest, ARequestBeyondTheQueueWaitsAndCanBeAnsweredLater) {
  Application().CallStatic("ShowVideoAds", 7, callback_);
  engine_.RunFrames(10);
  EXPECT_TRUE(journal_.empty());

  ASSERT_EQ(host_->AdRequests().size(), 1u);
  const host::AdRequest& request = host_->AdRequests()[0];
  EXPECT_EQ(request.kind, AdKind::Rewarded);
  EXPECT_EQ(request.placement, 7);
  // Needs no host object; the stored request is what leads back to the waiting callback.
  host::Host::Answer(request, AdOutcome::Reward);
  engine_.Frame();
  EXPECT_EQ(journal_, kWatchedVideo);
}

TEST_F(ScriptedHostTest, InitSdkAnswersSuccessOrTheScriptedFailure) {
  auto init = std::make_shared<RecordingInitCallback>(journal_);
  const AndroidJavaObject app = Application().GetStatic<AndroidJavaObject>("currentApplication");
  Application().CallStatic("InitSdk", app, "key", init);
  // Set after the first InitSdk but before any frame. The first call still succeeds, so its
  // outcome was fixed when it was made. One frame then delivers both answers in call order.
  host_->FailInit(7, "bad key");
  Application().CallStatic("InitSdk", app, "key", init);
  engine_.Frame();
  EXPECT_EQ(journal_, (std::vector<std::string>{"onInitSuccess", "onInitFailed 7 bad key"}));
}

// Covers a null application, a callback of the wrong interface in both directions and a null
// callback. Each is refused in the call itself, so no request is left waiting.
TEST_F(ScriptedHostTest, TheSdkRefusesArgumentsItCannotUse) {
  auto init = std::make_shared<RecordingInitCallback>(journal_);
  const AndroidJavaObject app = Application().GetStatic<AndroidJavaObject>("currentApplication");
  EXPECT_THROW(Application().CallStatic("InitSdk", AndroidJavaObject(), "key", init), AndroidJavaException);
  EXPECT_THROW(Application().CallStatic("InitSdk", app, "key", callback_), AndroidJavaException);
  EXPECT_THROW(Application().CallStatic("ShowVideoAds", 7, init), AndroidJavaException);
  EXPECT_THROW(Application().CallStatic("ShowVideoAds", 7, nullptr), AndroidJavaException);
  EXPECT_TRUE(host_->AdRequests().empty());
}

TEST_F(ScriptedHostTest, OnceTheHostIsGoneItsClassesAreToo) {
  // Taken while the host is alive, to show that an old handle throws afterwards instead of
  // reaching a dead host.
  const AndroidJavaClass kept(Class(JavaNames::kNativeCallClass));
  host_->QueueAdOutcome(AdOutcome::Reward);
  Application().CallStatic("ShowVideoAds", 7, callback_);
  // An answer is already on its way here. Releasing the host has to drop it, or a later frame
  // would call back for a host that no longer exists.
  host_.reset();

  EXPECT_EQ(engine::JavaBridge::FindClass(Class(JavaNames::kNativeCallClass)), nullptr);
  EXPECT_EQ(engine::JavaBridge::PendingCallbacks(), 0u);
  EXPECT_THROW(kept.CallStatic<std::string>("GetDeviceId"), AndroidJavaException);
  // Gives a callback that had survived the chance to show itself.
  engine_.RunFrames(3);
  EXPECT_TRUE(journal_.empty());
  // A new host can take its place.
  host_ = host::InstallScriptedHost(engine_);
  EXPECT_EQ(AndroidJavaClass(Class(JavaNames::kNativeCallClass)).CallStatic<std::string>("GetDeviceId"), "");
}

}  // namespace
