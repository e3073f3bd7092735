/*
 * Drives two static facades, NativeController and ActivityBridge, and checks both what they ask of
 * the scripted host and what they answer. A call goes through a facade into the host, which
 * records it by member name, and the test then reads that record or the returned value.
 * Preferences, device facts and the screen size are the inputs that vary. Two tests take the
 * host's answers away, one with a base platform and one with forced failures, and expect fixed
 * fallback values instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/java_bridge.h"
#include "engine/preferences.h"
#include "services/activity_bridge.h"
#include "services/native_controller.h"
#include "services_fixture.h"

namespace {

using engine::JavaNames;
using engine::JavaValue;
using engine::LogLevel;

class NativeBridgeTest : public ServicesTest {
 protected:
  engine::Preferences& Prefs() { return engine_->Prefs(); }
  // The arguments of the last call of `member`, or nothing.
  std::optional<std::vector<JavaValue>> LastArgs(const char* member) const {
    // The host keeps earlier calls until ClearCalls, so the last entry is the latest one. An
    // absent result differs from a call with no arguments, so comparing it with a vector fails
    // when the member was not called at all.
    const auto calls = host_->CallsOf(member);
    if (calls.empty()) return std::nullopt;
    return calls.back().args;
  }
};

TEST_F(NativeBridgeTest, EachVibrationStrengthAsksForItsMilliseconds) {
  // The two cast values have no named strength in this table. They still have to reach the host,
  // with 0 milliseconds, rather than be dropped.
  const std::pair<VibrateType, int32_t> table[] = {{VibrateType::Short, 30},
                                                   {VibrateType::Medium, 100},
                                                   {VibrateType::Long, 500},
                                                   {static_cast<VibrateType>(3), 0},
                                                   {static_cast<VibrateType>(-1), 0}};
  for (const auto& [type, milliseconds] : table) {
    NativeController::PlayVibrate(type);
    EXPECT_EQ(LastArgs("DoVibrator"), std::vector<JavaValue>{JavaValue(milliseconds)}) << int(type);
  }
  // The loop has left five recorded calls; the first one stands for the check of the class name.
  EXPECT_EQ(host_->CallsOf("DoVibrator")[0].className, JavaNames::InPackage(JavaNames::kNativeCallClass));
}

TEST_F(NativeBridgeTest, OnlyVibratorEnableOneOrNoneVibrates) {
  const struct {
    std::optional<int32_t> stored;
    bool vibrates;
  } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
  for (const auto& c : cases) {
    // The count below is meant per case, so earlier calls go first. DeleteKey then makes the key
    // truly absent, which matters because absent vibrates while a stored 0 does not.
    host_->ClearCalls();
    Prefs().DeleteKey("VibratorEnable");
    if (c.stored) Prefs().SetInt("VibratorEnable", *c.stored);
    NativeController::PlayVibrate(VibrateType::Short);
    EXPECT_EQ(host_->CallsOf("DoVibrator").size(), c.vibrates ? 1u : 0u) << c.stored.value_or(-1);
  }
}

TEST_F(NativeBridgeTest, TheActivityVibratesForLongMillisecondsAndIsFoundEachTime) {
  ActivityBridge::Vibrate(250);
  ActivityBridge::Vibrate(40);
  EXPECT_EQ(LastArgs("doVibrator"), std::vector<JavaValue>{JavaValue(int64_t{40})});
  // Two vibrations must look up the activity twice; a remembered activity would leave a count of
  // 1.
  EXPECT_EQ(host_->CallsOf("currentActivity").size(), 2u);
}

TEST_F(NativeBridgeTest, TheActivityTellsWhetherTheNetworkIsThere) {
  EXPECT_TRUE(ActivityBridge::IsNetworkConnected());
  // Going offline changes two answers at once: the activity's boolean and the network name, which
  // is "wifi" in the fixture's facts.
  host_->SetOnline(false);
  EXPECT_FALSE(ActivityBridge::IsNetworkConnected());
  EXPECT_EQ(NativeController::GetNetwork(), "notReachable");
}

TEST_F(NativeBridgeTest, TheDeviceFactsComeFromTheHost) {
  const std::pair<std::function<std::string()>, std::string> facts[] = {
      {NativeController::GetDeviceId, "device-42"}, {NativeController::GetDeviceManu, "Maker"},
      {NativeController::GetDeviceBoard, "b7"},     {NativeController::GetDeviceBrand, "Brand"},
      {NativeController::GetDeviceModel, "M-1"},    {NativeController::GetNetwork, "wifi"},
      {NativeController::GetCountry, "NZ"},         {NativeController::GetProvider, "Carrier"}};
  for (const auto& [get, expected] : facts) EXPECT_EQ(get(), expected);
  EXPECT_EQ(NativeController::NativePlatform().DeviceSystemVersion(), "13");
  EXPECT_TRUE(NativeController::GetIsTablet());
  // A changed copy of the facts is installed in mid-test. The answer has to turn from true to
  // false, so the controller may not remember the earlier one.
  engine::DeviceFacts phone = Facts();
  phone.isTablet = false;
  host_->SetDevice(phone);
  EXPECT_FALSE(NativeController::GetIsTablet());
  // The facade keeps the platform it made.
  EXPECT_NE(dynamic_cast<AndroidNativePlatform*>(&NativeController::NativePlatform()), nullptr);
  EXPECT_EQ(&NativeController::NativePlatform(), &NativeController::NativePlatform());
}

TEST_F(NativeBridgeTest, TheGameTellsTheActivityWhileAnAdPlays) {
  NativeController::SetIsPlayingRewardAdOrInsertAd(true);
  EXPECT_TRUE(host_->playingAd());
  NativeController::SetIsPlayingRewardAdOrInsertAd(false);
  EXPECT_FALSE(host_->playingAd());
}

TEST_F(NativeBridgeTest, WithoutAHostATabletIsAScreenBelow177TallPerWide) {
  // The ratio is height divided by width: 1536x2048 gives 1.33 and 1200x1920 gives 1.6, both
  // tablets, while 1080x1920 and 720x1280 give about 1.78 and are not. A width of 0 must answer
  // false.
  const struct {
    int width, height;
    bool tablet;
  } screens[] = {
      {1080, 1920, false}, {720, 1280, false}, {1536, 2048, true}, {1200, 1920, true}, {0, 100, false}};
  // The controller takes ownership of this base platform, whose answers need no host. Tablet or
  // not then depends on the engine's screen size alone.
  NativeController::SetNativePlatform(std::make_unique<NativePlatformBase>());
  for (const auto& s : screens) {
    engine_->SetScreenSize(s.width, s.height);
    EXPECT_EQ(NativeController::GetIsTablet(), s.tablet) << s.width << "x" << s.height;
  }
  EXPECT_EQ(NativeController::GetCountry(), "China");
  // A host is still installed, so an empty record shows that none of the queries above went to it.
  EXPECT_TRUE(host_->Calls().empty());
}

TEST_F(NativeBridgeTest, AHostCallThatRaisesIsLoggedAndAnsweredAsWithoutAHost) {
  // This size gives a ratio of about 1.78, so the fallback for IsTablet is false. The host's own
  // fact is true, which keeps the two answers apart.
  engine_->SetScreenSize(1080, 1920);
  // `member` is the host member made to fail and `check` the call that reaches it. The country
  // shows the difference: "China" is the fallback, "NZ" the host's fact. For IsNetworkConnected
  // both are true, so there the error count is what shows the failure.
  const struct {
    const char* member;
    std::function<void()> check;
  } cases[] = {
      {"GetCountry", [] { EXPECT_EQ(NativeController::GetCountry(), "China"); }},
      {"GetProvider", [] { EXPECT_EQ(NativeController::GetProvider(), ""); }},
      {"IsTablet", [] { EXPECT_FALSE(NativeController::GetIsTablet()); }},
      {"IsNetworkConnected", [] { EXPECT_TRUE(ActivityBridge::IsNetworkConnected()); }},
      {"doVibrator", [] { EXPECT_NO_THROW(ActivityBridge::Vibrate(30)); }},
      {"DoVibrator", [] { EXPECT_NO_THROW(NativeController::PlayVibrate(VibrateType::Long)); }},
      {"IsPlayingRewardAdOrInsertAd",
       [] { EXPECT_NO_THROW(NativeController::SetIsPlayingRewardAdOrInsertAd(true)); }},
  };
  for (const auto& c : cases) {
    // The log is emptied and a failure armed for each case, so the single error expected below
    // belongs to that case alone.
    log_.Clear();
    host_->FailNext(c.member);
    c.check();
    EXPECT_EQ(log_.Count(LogLevel::Error), 1u) << c.member;
  }
  // The last case asked for true but its host call raised, so the host's flag must still be false.
  EXPECT_FALSE(host_->playingAd());
}

TEST_F(NativeBridgeTest, SavePicCountsWonFightsAndRateSeeFollowsFromTheFourth) {
  // A row holds the stored SAVE_PIC and RATE_SEE, then both as expected afterwards. From {3, 0}
  // the count becomes 4 and RATE_SEE turns to 1; with nothing stored the count becomes 1 and
  // RATE_SEE stays absent, not 0.
  const struct {
    std::optional<int32_t> savePic, rateSee;
    int32_t expectedSavePic;
    std::optional<int32_t> expectedRateSee;
  } cases[] = {
      {std::nullopt, std::nullopt, 1, std::nullopt}, {3, 0, 4, 1}, {3, std::nullopt, 4, 1}, {10, 1, 11, 1}};
  for (const auto& c : cases) {
    Prefs().DeleteAll();
    if (c.savePic) Prefs().SetInt("SAVE_PIC", *c.savePic);
    if (c.rateSee) Prefs().SetInt("RATE_SEE", *c.rateSee);
    // The test asks for no save, so the increment itself has to write the preferences file for the
    // reader below to find the values.
    ActivityBridge::IncrementSavePic();
    // What reached the file, as the next start reads it.
    const engine::Preferences stored(Prefs().Path());
    EXPECT_EQ(stored.GetInt("SAVE_PIC", -1), c.expectedSavePic);
    // HasKey tells an absent key from a stored 0, which GetInt alone could not.
    EXPECT_EQ(stored.HasKey("RATE_SEE") ? std::optional(stored.GetInt("RATE_SEE")) : std::nullopt,
              c.expectedRateSee);
  }
}

}  // namespace
