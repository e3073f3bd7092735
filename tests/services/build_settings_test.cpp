/*
 * Checks how settings JSON turns into a BuildSettings value along two paths: Get(), which reads
 * through the resource root and keeps its result, and FromJson, which the Parse helper calls with
 * text directly. Problems with the input show up as error lines in the captured log, so a test
 * that reads several inputs clears the capture in between. Messages are compared whole, which
 * makes their wording part of the contract.
 */
#include "services/build_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine_fixture.h"
#include "temp_resources.h"

namespace {

using engine::LogLevel;

// The object ends in two closing braces, the device's and then its own; the bad-key test relies on
// the last one being the outer object's.
constexpr const char* kFull = R"({"AppKey": "k-991", "VideoId": 41, "InsertID": 42, "LanguageID": 2,
  "applicationIdentifier": "org.sample.game",
  "device": {"id": "id-1", "manu": "Maker", "board": "b1", "brand": "Brand", "model": "Model",
             "buildVersion": "14", "country": "FR", "provider": "Net", "network": "4g", "isTablet": true}})";

class BuildSettingsTest : public EngineTest {
 protected:
  // The value kept by Get() is static and outlives a test, so it is dropped on both sides. The
  // destructor body runs while resources_ still exists.
  BuildSettingsTest() { BuildSettings::Forget(); }
  ~BuildSettingsTest() override { BuildSettings::Forget(); }

  // Takes valid JSON only: nlohmann's parse throws on damaged text before FromJson is reached.
  // Damaged files are therefore tested through Get().
  static BuildSettings Parse(const std::string& text) {
    return BuildSettings::FromJson(nlohmann::json::parse(text), "BuildSettings.json");
  }
  // Returns the error texts in the order they were logged; lines of other levels are left out.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : log_.Lines())
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    return errors;
  }

  engine::LogCapture log_;
  TempResources resources_;
};

TEST_F(BuildSettingsTest, TheFileGivesEveryValue) {
  resources_.Write("BuildSettings.json", kFull);
  const BuildSettings& s = BuildSettings::Get();
  EXPECT_EQ(s.AppKey, "k-991");
  EXPECT_EQ(s.VideoId, 41);
  EXPECT_EQ(s.InsertID, 42);
  EXPECT_EQ(s.LanguageID, 2);
  EXPECT_EQ(s.applicationIdentifier, "org.sample.game");
  const engine::DeviceFacts& d = s.device;
  EXPECT_EQ(std::vector<std::string>(
                {d.id, d.manu, d.board, d.brand, d.model, d.buildVersion, d.country, d.provider, d.network}),
            std::vector<std::string>({"id-1", "Maker", "b1", "Brand", "Model", "14", "FR", "Net", "4g"}));
  EXPECT_TRUE(d.isTablet);
  // No line of any level is accepted here, not just no errors.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(BuildSettingsTest, ItIsReadOnceUntilForgotten) {
  resources_.Write("BuildSettings.json", kFull);
  EXPECT_EQ(BuildSettings::Get().VideoId, 41);
  resources_.Write("BuildSettings.json", R"({"VideoId": 7})");
  EXPECT_EQ(BuildSettings::Get().VideoId, 41);
  BuildSettings::Forget();
  engine::Resources::SetRoot(resources_.root().string());  // the resources cache the old file too
  EXPECT_EQ(BuildSettings::Get().VideoId, 7);
}

TEST_F(BuildSettingsTest, ABadKeyIsNamedWithoutItsValueAndTheRestIsKept) {
  // Each entry is one member without outer braces. 9010000000 is a whole number but lies above
  // 2147483647, and its negative lies below -2147483648, so both fail on range. The digits 901 do
  // not occur in kFull, so finding them in an error line means a value was printed.
  const struct {
    const char* json;
    std::string error;
  } cases[] = {
      {R"("AppKey": 901)", "BuildSettings.json: \"AppKey\" is not a text"},
      {R"("VideoId": "901")", "BuildSettings.json: \"VideoId\" is not a 32-bit integer"},
      {R"("VideoId": 9010000000)", "BuildSettings.json: \"VideoId\" is not a 32-bit integer"},
      {R"("VideoId": 90.1)", "BuildSettings.json: \"VideoId\" is not a 32-bit integer"},
      {R"("InsertID": -9010000000)", "BuildSettings.json: \"InsertID\" is not a 32-bit integer"},
      {R"("device": {"id": "id-1", "manu": "Maker", "board": "b1", "brand": "Brand", "model": "Model",
          "buildVersion": "14", "country": "FR", "provider": "Net", "network": 901, "isTablet": "901"})",
       "BuildSettings.json: \"device.network\" is not a text"},
  };
  for (const auto& c : cases) {
    log_.Clear();
    // The bad member comes last, so it replaces the good one.
    std::string text = kFull;
    // Inserting before the last brace puts the member at the top level, as in `... true},
    // "AppKey": 901}`.
    text.insert(text.rfind('}'), std::string(", ") + c.json);
    const BuildSettings s = Parse(text);
    const auto errors = Errors();
    // Stops the test here, because errors[0] below must not be read from an empty list.
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_EQ(errors[0], c.error);
    for (const std::string& line : errors) EXPECT_EQ(line.find("901"), std::string::npos) << line;
    // Neighbours of the bad key keep the file's values. In the device case the replacement object
    // repeats "FR", so the country still has to arrive.
    EXPECT_EQ(s.LanguageID, 2) << c.json;
    EXPECT_EQ(s.device.country, "FR") << c.json;
  }
}

TEST_F(BuildSettingsTest, MissingKeysAreNamedAndKeepTheirDefaults) {
  const BuildSettings s = Parse(R"({"AppKey": "k", "device": {"id": "x"}})");
  EXPECT_EQ(s.AppKey, "k");
  EXPECT_EQ(s.VideoId, 0);
  EXPECT_EQ(s.device.id, "x");
  EXPECT_EQ(s.device.network, "wifi");
  const auto errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "BuildSettings.json: \"VideoId\" is missing"),
            errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "BuildSettings.json: \"device.isTablet\" is missing"),
            errors.end());
  // Four top-level keys are missing (VideoId, InsertID, LanguageID, applicationIdentifier) and
  // nine in the device, which has only its id.
  EXPECT_EQ(errors.size(), 4u + 9u);

  log_.Clear();
  // A device of the wrong type gives one error for the whole object, not one for each member in
  // it. LanguageID 0 counts as present.
  Parse(R"({"AppKey": "k", "VideoId": 1, "InsertID": 2, "LanguageID": 0, "applicationIdentifier": "a",
            "device": [1]})");
  EXPECT_EQ(Errors(), std::vector<std::string>{"BuildSettings.json: \"device\" is not an object"});
}

TEST_F(BuildSettingsTest, ADamagedOrMissingFileIsReportedAndGivesDefaults) {
  BuildSettings::Get();
  EXPECT_EQ(Errors(), std::vector<std::string>{"BuildSettings.json: not found among the built-in resources"});

  log_.Clear();
  // Both layers are reset before the file appears, so the next Get() reads the disk and not an
  // earlier result.
  BuildSettings::Forget();
  engine::Resources::SetRoot(resources_.root().string());
  const std::string damaged = R"({"AppKey": "k-secret-991" "VideoId": 1})";
  resources_.Write("BuildSettings.json", damaged);
  EXPECT_EQ(BuildSettings::Get().AppKey, "");
  // The parser stops at the end of the first token it cannot take: the key after the missing comma.
  const size_t end = damaged.find("\"VideoId\"") + std::string("\"VideoId\"").size();
  // Here the key starts at offset 26 and is nine bytes long with its quotes, so the message says
  // byte 35. It gives a position only and does not quote the text, which holds a key.
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"BuildSettings.json: not valid JSON at byte " + std::to_string(end)});

  log_.Clear();
  EXPECT_EQ(Parse("[1, 2]").VideoId, 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"BuildSettings.json: the settings are not a JSON object"});
}

TEST_F(BuildSettingsTest, TheShippedFileIsComplete) {
  const auto shipped =
      std::filesystem::path(GAME_TESTS_DIR) / "../assets/resources/BuildSettings.json";
  std::ifstream in(shipped);
  ASSERT_TRUE(in) << shipped;
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const BuildSettings s = Parse(text);
  // No errors means that the keys are there with the right types; the checks below add that they
  // are filled in.
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(s.AppKey.empty());
  EXPECT_NE(s.VideoId, 0);
  EXPECT_NE(s.InsertID, 0);
}

}  // namespace
