/*
 * Follows the remote configuration component from building its URL to reading lists by key. A test
 * points the web API at a server path, adds the component to a game object, has InitUrl build the
 * address and runs InitCommonfig as a coroutine until its callback reports the result. Loaded
 * entries stay in the component, and the getters answer from those of its own version code. A
 * failed load shows as false, one error line and no dictionary.
 */
#include "services/on_line_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "services/web_services_fixture.h"

namespace {

using engine::LogLevel;
using Texts = std::vector<std::string>;

class OnLineConfigTest : public WebServicesTest {
 protected:
  // A component whose web API is the server below `prefix`, for build `version`.
  OnLineConfig* Config(const std::string& prefix, int32_t version = 101) {
    // The order matters: UseEndpoint replaces the build settings, InitIDs copies the project id
    // out of them, and InitUrl puts that id and versionCode into the URL. Calling InitUrl sooner
    // would build the address from older values.
    UseEndpoint(prefix);
    SDKID::InitIDs();
    auto* config = engine::GameObject::Create("config")->AddComponent<OnLineConfig>();
    config->versionCode = version;
    config->InitUrl();
    return config;
  }
  // Runs InitCommonfig to its end; its result.
  bool Fetch(OnLineConfig* config) {
    // The optional tells "not finished" from "finished with false". The callback refers to this
    // local, so frames are run until it has a value.
    std::optional<bool> result;
    config->StartCoroutine(config->InitCommonfig([&](bool loaded) { result = loaded; }));
    EXPECT_TRUE(RunFramesUntil(*engine_, [&] { return result.has_value(); }));
    // If the wait gave up, the expectation above has already failed, and false stands in for the
    // missing result.
    return result.value_or(false);
  }
};

TEST_F(OnLineConfigTest, TheUrlCarriesProjectIdAndVersionCode) {
  OnLineConfig* config = Config("/reply/config");
  EXPECT_EQ(config->url,
            server_.Url("/reply/config/api/telvi/game/config/v1/" + SDKID::ProjectId + "/101/prefix"));
  // The debug address lies below the test endpoint and keeps the text {0} as it is, with no id or
  // version filled in.
  EXPECT_EQ(config->debugUrl, server_.Url("/test/api/telvi/game/config/v1/{0}/prefix"));
}

TEST_F(OnLineConfigTest, OnlyThisBuildsEntriesAreFound) {
  struct Case {
    const char* name;
    std::string prefix;
    int32_t version;
    ConfigValue praise, abTest;
  };
  // The fetch succeeds in every row, so an absent list means that no entry matched, not that
  // loading failed. Builds 101 and 102 get the same reply, but only 101 finds its list. Empty
  // items keep their place, as the third of "1", "0", "", "3" does.
  const Case cases[] = {
      {"build 101", "/reply/config", 101, Texts{"1", "0", "", "3"}, std::nullopt},
      {"build 102", "/reply/config", 102, std::nullopt, std::nullopt},
      {"code as text", "/reply/config-text-code", 101, Texts{"5"}, std::nullopt},
      {"a key without _", "/reply/config-bare-key", 101, std::nullopt, Texts{"A", "B"}},
      {"a repeated key", "/reply/config-repeated", 101, Texts{"2"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnLineConfig* config = Config(c.prefix, c.version);
    EXPECT_TRUE(Fetch(config));
    EXPECT_EQ(config->GetPraiseInter(), c.praise);
    EXPECT_EQ(config->GetABTestConfig(), c.abTest);
    EXPECT_EQ(config->GetSwitchInter(), std::nullopt);
    EXPECT_EQ(config->GetViolenceSwitchInter(), std::nullopt);
  }
}

TEST_F(OnLineConfigTest, TheRatingAndTheSwitchesLogTheirFirstValue) {
  OnLineConfig* config = Config("/reply/config");
  ASSERT_TRUE(Fetch(config));
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "使用服务器配置"));
  config->GetPraiseInter();
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "好评配置：1"));

  OnLineConfig* switches = Config("/reply/config-switch");
  ASSERT_TRUE(Fetch(switches));
  // Cleared after the fetch, so that the exact list below holds the lines of the two getters and
  // nothing from loading.
  log_.Clear();
  EXPECT_EQ(switches->GetSwitchInter(), Texts{"1"});
  EXPECT_EQ(switches->GetViolenceSwitchInter(), Texts{""});
  std::vector<std::string> lines;
  for (const auto& line : log_.Lines()) lines.push_back(line.text);
  // Order and number count here: each getter writes three lines, the last ending in its first
  // value. An empty first value leaves nothing after the colon.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"获取插屏动态配置111", "获取动态配置插屏开关", "动态插屏开关：1",
                                      "获取插屏动态配置111", "获取动态配置插屏开关", "动态插屏开关："}));
}

TEST_F(OnLineConfigTest, KeyOf101WithoutUnderscoreIsHeldUnderItsFullText) {
  OnLineConfig* config = Config("/reply/config-bare-key");
  ASSERT_TRUE(Fetch(config));
  // The dictionary is optional and is dereferenced next, so the test has to stop here if loading
  // left it unset.
  ASSERT_TRUE(config->commonConfigDataDic.has_value());
  EXPECT_EQ(config->commonConfigDataDic->at("101"), Texts{"7"});
}

TEST_F(OnLineConfigTest, RefusedRepliesYieldFalseWithOneErrorLine) {
  struct Case {
    const char* name;
    std::string url;
    std::string error;
  };
  // The fail-once path would answer a second request, so the false result in the first row means
  // that a status of 500 ends the fetch at once. Unlike that row, "code 500" arrives over a
  // working request and is refused for the code inside the reply.
  const Case cases[] = {
      {"status 500", server_.Url("/fail-once/config/x/"), "请求配置失败，responseCode:500"},
      {"no answer", server_.ClosedUrl("/reply/config/"),
       "请求配置失败，请检查网络！Url:/reply/config/>>>>>>>>>>>>>>>>>>>0"},
      {"untrusted", server_.UntrustedUrl("/reply/config/"),
       "请求配置失败，请检查网络！Url:/reply/config/>>>>>>>>>>>>>>>>>>>0"},
      {"code 500", server_.Url("/reply/config-code500/"), "配置获取失败，错误码：500"},
      {"not JSON", server_.Url("/reply/notjson/"), "配置解析失败，请检查配置格式"},
      {"200 without data", server_.Url("/reply/nodata/"), "配置解析失败，请检查配置格式"},
      {"data not a list", server_.Url("/reply/config-bad-list/"), "配置解析失败，请检查配置格式"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnLineConfig* config = Config("/unused");
    // Replaces the address InitUrl built from "/unused", so the request goes straight to the
    // failing path.
    config->url = c.url;
    log_.Clear();
    EXPECT_FALSE(Fetch(config));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.error));
    // Without a dictionary the getter still has to answer, with nothing rather than a failure.
    EXPECT_FALSE(config->commonConfigDataDic.has_value());
    EXPECT_EQ(config->GetPraiseInter(), std::nullopt);
  }
  ExpectNeverLogged({"127.0.0.1", SDKID::ProjectId});
}

TEST_F(OnLineConfigTest, ASecondFetchHasATryOfItsOwn) {
  OnLineConfig* config = Config("/reply/config");
  EXPECT_TRUE(Fetch(config));
  EXPECT_TRUE(Fetch(config));
}

TEST_F(OnLineConfigTest, ABadListKeepsTheEarlierEntries) {
  OnLineConfig* config = Config("/reply/config");
  ASSERT_TRUE(Fetch(config));
  // Here "data" is plain text and not a list, so the analysis fails. The entry loaded before must
  // survive, which means the old list may not be emptied until the new one has been read.
  EXPECT_FALSE(config->AnalysisCommonConfig(R"({"code":200,"data":"x"})"));
  ASSERT_EQ(config->commonConfigDatas.size(), 1u);
  EXPECT_EQ(config->commonConfigDatas[0].configKey, "101_rate");
  EXPECT_FALSE(config->AnalysisCommonConfig(""));
}

}  // namespace
