/*
 * Checks the device facts, the time stamp, the MD5 digest and the signed feedback upload. Uploads
 * go to a local HTTPS server that checks the signature and echoes the body, so the tests compare
 * what arrived, not what was meant to be sent. The clock is replaced to make request times
 * predictable, and the endpoint is chosen before each upload. A reply arrives only while engine
 * frames run.
 */
#include "services/device_utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/application.h"
#include "services/md5_utils.h"
#include "services/web_services_fixture.h"

namespace {

using std::chrono::system_clock;

// Counts from the Unix epoch; the milliseconds are separate so that rounding can be tested.
system_clock::time_point UtcAt(int64_t unixSeconds, int milliseconds = 0) {
  return system_clock::time_point(std::chrono::seconds(unixSeconds) +
                                  std::chrono::milliseconds(milliseconds));
}

class DeviceUtilsTest : public WebServicesTest {};

TEST_F(DeviceUtilsTest, MemoryIsInGigabytesRoundedUp) {
  // Divided by 1024 and rounded up: 3800 MB is about 3.7 and gives 4, 4096 is exactly 4, and one
  // megabyte more gives 5.
  const std::pair<int, int32_t> cases[] = {{3800, 4}, {4096, 4}, {4097, 5}, {1, 1}};
  for (auto [megabytes, gigabytes] : cases) {
    engine_->App().SetSystemMemorySize(megabytes);
    EXPECT_EQ(DeviceUtils::GetDeviceMemory(), gigabytes) << megabytes;
    EXPECT_EQ(DeviceUtils::GetDeviceData()["mem"], gigabytes) << megabytes;
  }
}

TEST_F(DeviceUtilsTest, NetworkIsMinusOneOnlyWhenNotReachable) {
  // Even an empty network name counts as connected; only the host's offline state below gives -1.
  const std::pair<std::string, int> cases[] = {{"wifi", 1}, {"", 1}, {"4g", 1}};
  for (const auto& [network, value] : cases) {
    engine::DeviceFacts facts = Facts();
    facts.network = network;
    host_->SetDevice(facts);
    EXPECT_EQ(DeviceUtils::GetDeviceData()["network"], value) << network;
  }
  host_->SetOnline(false);  // the host then reports "notReachable"
  EXPECT_EQ(DeviceUtils::GetDeviceData()["network"], -1);
  EXPECT_FALSE(DeviceUtils::GetIsNetworkConnected());
}

TEST_F(DeviceUtilsTest, TheDeviceFactsInTheirOrder) {
  engine_->App().SetSystemMemorySize(8192);
  const auto data = DeviceUtils::GetDeviceData();
  std::string keys;
  // Joining the keys checks their order as well as their names. Sorted keys would begin with
  // buildVersion.
  for (const auto& [key, value] : data.items()) keys += key + " ";
  EXPECT_EQ(keys,
            "deviceType deviceManu deviceBoard deviceBrand deviceModel height width buildVersion network mem "
            "country language provider ");
  EXPECT_EQ(data["deviceType"], 2);
  EXPECT_EQ(data["deviceManu"], "Maker");
  EXPECT_EQ(data["deviceBoard"], "b7");
  EXPECT_EQ(data["deviceModel"], "M-1");
  EXPECT_EQ(data["height"], engine_->ScreenHeight());
  EXPECT_EQ(data["buildVersion"], "1.0.1");
  EXPECT_EQ(data["country"], "NZ");
  EXPECT_EQ(data["provider"], "Carrier");
}

TEST(TimeUtilsTest, SecondsSinceEightOClockUtcOnTheFirstDay) {
  struct Case {
    system_clock::time_point now;
    const char* text;
  };
  // Zero lies at 28800 Unix seconds, so an hour earlier gives -3600 and 1767225600 gives
  // 1767196800. Fractions go to the nearest second: 600 ms gives 1 and 400 ms gives 0.
  const Case cases[] = {
      {UtcAt(8 * 3600), "0"},      {UtcAt(7 * 3600), "-3600"},        {UtcAt(8 * 3600, 600), "1"},
      {UtcAt(8 * 3600, 400), "0"}, {UtcAt(1767225600), "1767196800"},
  };
  for (const Case& c : cases) {
    TimeUtils::SetClock([&] { return c.now; });
    EXPECT_EQ(TimeUtils::GetUTCTime(), c.text);
  }
  // The clock is global, and the fake one refers to a case that ends with this test, so it has to
  // be taken out.
  TimeUtils::SetClock({});
}

TEST(MD5UtilsTest, DigestsTheUtf8Bytes) {
  // The last text is one character but three bytes in UTF-8, and the digest is taken over those
  // bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"中", "aed1dfbc31703955e64806b799b67645"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(MD5Utils::GetMD5Hash(text), digest) << text;
}

class FeedbackTest : public DeviceUtilsTest {
 protected:
  // Runs frames until the callback has fired, because the callback fills in the local outcome that
  // is returned. If no reply comes in time, the expectation fails and the outcome still has called
  // == false.
  PostOutcome Upload(int32_t toggleType, const std::string& email, const std::string& text) {
    PostOutcome outcome;
    DeviceUtils::UploadDeviceInfo(toggleType, email, text, outcome.Callback());
    EXPECT_TRUE(RunFramesUntil(*engine_, [&] { return outcome.called; }));
    return outcome;
  }
  // What the server received, from its echo.
  static nlohmann::ordered_json Received(const PostOutcome& outcome) {
    const std::string hex = nlohmann::json::parse(outcome.text)["data"].get<std::string>();
    std::string body;
    // Two hex digits make one byte, so "7b7d" becomes "{}". This keeps the bytes of Chinese text
    // exact until they are parsed.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) body += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return nlohmann::ordered_json::parse(body);
  }
};

TEST_F(FeedbackTest, TheServerChecksTheSignatureOfWhatItReceived) {
  UseEndpoint("/sign");
  SDKID::InitIDs();
  // Ninety seconds after the zero point, which the server must see as requestTime=90.
  TimeUtils::SetClock([] { return UtcAt(8 * 3600 + 90); });
  struct Case {
    const char* name;
    int32_t toggleType;
    std::string email, text;
  };
  // The Chinese case has characters of several bytes, and the empty one has nothing but the fixed
  // members around the texts.
  const Case cases[] = {
      {"plain", 3, "player@mail.test", "The game is fun"},
      {"Chinese content", 2, "玩家@mail.test", "游戏很好玩，谢谢！"},
      {"empty texts", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PostOutcome outcome = Upload(c.toggleType, c.email, c.text);
    ASSERT_TRUE(outcome.success) << outcome.text;
    const auto echo = nlohmann::json::parse(outcome.text);
    EXPECT_EQ(echo["message"], "requestTime=90");
    EXPECT_EQ(echo["contentType"], "application/json;charset=utf-8");
    const auto body = Received(outcome);
    // The toggle number follows a fixed "1-", so toggle 3 is sent as "1-3".
    EXPECT_EQ(body["eventInfo"]["type"], "1-" + std::to_string(c.toggleType));
    EXPECT_EQ(body["eventInfo"]["email"], c.email);
    EXPECT_EQ(body["eventInfo"]["content"], c.text);
    EXPECT_EQ(body["projectId"], SDKID::ProjectId);
    EXPECT_EQ(body["deviceNum"], "device-42");
  }
  // Comes after the loop so that it covers the log of all three uploads: neither the player's
  // texts nor the project id or the server address may appear.
  ExpectNeverLogged({"player@mail.test", "The game is fun", "游戏很好玩", SDKID::ProjectId, "127.0.0.1"});
}

TEST_F(FeedbackTest, TheBodyRunsFromDeviceToProjectId) {
  UseEndpoint("/sign");
  SDKID::InitIDs();
  const auto body = nlohmann::ordered_json::parse(DeviceUtils::FeedbackBody(3, "e@mail.test", "hi"));
  std::string members;
  for (const auto& [key, value] : body.items()) members += key + " ";
  // The ordered JSON type keeps the members as they were written, so this compares the order in
  // the body itself.
  EXPECT_EQ(members, "device deviceNum eventInfo projectId ");
  std::string info;
  for (const auto& [key, value] : body["eventInfo"].items()) info += key + " ";
  EXPECT_EQ(info, "projectChannel projectVersion type email content ");
  EXPECT_EQ(body["eventInfo"]["projectChannel"], "Google");
  EXPECT_EQ(body["eventInfo"]["projectVersion"], engine_->App().Version());
  EXPECT_EQ(body["eventInfo"]["type"], "1-3");
}

TEST_F(FeedbackTest, ARequestTimeBeforeEightOClockSignsAsWell) {
  UseEndpoint("/sign");
  // One hour before the zero point the time is negative, and the minus sign has to survive in the
  // query and still pass the signature check.
  const std::pair<int64_t, const char*> cases[] = {{8 * 3600, "requestTime=0"},
                                                   {7 * 3600, "requestTime=-3600"}};
  for (auto [unix, query] : cases) {
    TimeUtils::SetClock([unix] { return UtcAt(unix); });
    const PostOutcome outcome = Upload(1, "e", "t");
    ASSERT_TRUE(outcome.success) << outcome.text;
    EXPECT_EQ(nlohmann::json::parse(outcome.text)["message"], query);
  }
}

}  // namespace
