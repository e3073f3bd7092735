/*
 * Tests three start-up steps: SDKManager copying identifiers from the build settings into SDKID,
 * the settings tables read from the content folder, and ABTestManager settling on a test group.
 * The identifiers land in static fields that outlive a test, so the fixture clears them. The group
 * comes from the preferences if one is stored and otherwise from the engine's random generator,
 * which the tests seed to get a chosen number.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "services/ab_test_manager.h"
#include "services/sdk_id.h"
#include "services/sdk_manager.h"
#include "services/services_fixture.h"

namespace {

using engine::LogLevel;

class SdkShellTest : public ServicesTest {
 protected:
  // ForgetServices in the base fixture leaves SDKID alone, so without this a later test would
  // start with the identifiers of an earlier one.
  ~SdkShellTest() override { SDKID::Clear(); }

  // A seed whose first draw from 0 to 99 is `draw`.
  static uint64_t SeedDrawing(int draw) {
    // Tries seeds from 1 upwards until one fits. The loop has no other way out, so `draw` must lie
    // between 0 and 99.
    for (uint64_t seed = 1;; ++seed)
      if (engine::Random(seed).Range(0, 100) == draw) return seed;
  }
  ABTestManager* StartedManager() {
    auto* manager = engine::GameObject::Create("ab")->AddComponent<ABTestManager>();
    engine_->Frame();
    return manager;
  }
};

TEST_F(SdkShellTest, InitIDsCopiesTheAndroidOverseasTable) {
  BuildSettings settings;
  // Filled by position, in the order in which the SDKID fields are listed below. The fourth value
  // is empty and must arrive empty.
  settings.androidOverseas = {"p", "b", "af", "", "dbt", "tp", "rv", "in", "ban", "sp", "admob"};
  // A different id in the iOS table makes a copy from the wrong table visible.
  settings.iosOverseas.ProjectId = "ios";
  BuildSettings::Use(settings);
  EXPECT_EQ(SDKID::ProjectId, "");
  auto* manager = engine::GameObject::Create("sdk")->AddComponent<SDKManager>();
  manager->InitSDK();
  EXPECT_EQ((std::vector<std::string>{SDKID::ProjectId, SDKID::BuglyId, SDKID::AfDevKey, SDKID::AfAppId,
                                      SDKID::DBTId, SDKID::TpAppId, SDKID::TpRewardVideoId, SDKID::TpInsertId,
                                      SDKID::TpBannerId, SDKID::TpSpId, SDKID::TpAdmobAppID}),
            (std::vector<std::string>{"p", "b", "af", "", "dbt", "tp", "rv", "in", "ban", "sp", "admob"}));
}

TEST_F(SdkShellTest, TheShippedTablesHaveTheirForms) {
  engine::Resources::SetRoot(GAME_CONTENT_DIR "/resources");
  // Drops settings already in use, so that Get() loads them anew from the root set just above.
  BuildSettings::Forget();
  const BuildSettings& s = BuildSettings::Get();
  EXPECT_EQ(s.androidOverseas.ProjectId.size(), 32u);
  EXPECT_EQ(s.iosOverseas.AfAppId.size(), 10u);
  EXPECT_EQ(s.androidOverseas.TpAdmobAppID.size(), 38u);
  EXPECT_TRUE(s.iosChinese.ProjectId.empty());
  EXPECT_EQ(s.iosChinese.AfDevKey.size(), 22u);
  EXPECT_TRUE(s.releaseEndpoint.starts_with("https://"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  // The root is shared by the whole process, so it is put back before other tests run.
  engine::Resources::SetRoot("");
}

TEST_F(SdkShellTest, TheGroupIsDrawnOnceAndKept) {
  struct Case {
    const char* name;
    std::string stored;
    int draw;  // -1: no draw
    std::string group;
  };
  // The edge lies between 49 and 50: draws of 0 and 49 give A, 50 and 99 give B. A stored text
  // wins unchanged, even "C", while an empty one counts as nothing stored and leads to a draw.
  const Case cases[] = {
      {"stored B", "B", -1, "B"}, {"stored text that is no group", "C", -1, "C"},
      {"draw 49", "", 49, "A"},   {"draw 50", "", 50, "B"},
      {"draw 0", "", 0, "A"},     {"draw 99", "", 99, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_->Prefs().SetString(ABTestManager::kGroupKey, c.stored);
    // Seeded right before the manager starts, so that its draw is the first one from this seed.
    if (c.draw >= 0) engine_->Rng().Seed(SeedDrawing(c.draw));
    log_.Clear();
    ABTestManager* manager = StartedManager();
    EXPECT_EQ(manager->levelTestGroup, c.group);
    EXPECT_EQ(engine_->Prefs().GetString(ABTestManager::kGroupKey), c.group);
    // With a stored group `draw` is -1, and both lines about drawing must then be missing.
    EXPECT_EQ(log_.Contains(LogLevel::Info, "【关卡测试】分组随机值:" + std::to_string(c.draw)), c.draw >= 0);
    EXPECT_EQ(log_.Contains(LogLevel::Info, "【关卡测试】分配测试分组：" + c.group), c.draw >= 0);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "【关卡测试】当前测试分组：" + c.group));
    engine::GameObject::Destroy(manager->gameObject());
    engine_->Frame();
  }
}

}  // namespace
