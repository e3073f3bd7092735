/*
 * Looks up one term in a file written by the fixture while the current language changes, and
 * expects an empty string for a language or key the file does not have.
 */
#include <gtest/gtest.h>

#include "content/localization_manager.h"
#include "engine_fixture.h"
#include "temp_resources.h"

namespace {

class LocalizationManagerTest : public EngineTest {
 protected:
  LocalizationManagerTest() {
    files_.Write("Localization.json", R"({"languages": ["SimplifiedChinese", "English"], "terms": {
        "11000": {"SimplifiedChinese": "普通", "English": "Common"}}})");
  }
  ~LocalizationManagerTest() override {
    // The current language is static and outlives the test, so the default is put back for the
    // tests that follow.
    LocalizationManager::SetCurrentLanguage(std::string(LocalizationManager::kDefaultLanguage));
  }
  TempResources files_;
};

TEST_F(LocalizationManagerTest, GivesTheTermInTheCurrentLanguageAndNothingForAnUnknownOne) {
  EXPECT_EQ(LocalizationManager::GetTranslation("11000"), "普通");
  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(LocalizationManager::GetTranslation("11000"), "Common");
  LocalizationManager::SetCurrentLanguage("Korean");
  EXPECT_EQ(LocalizationManager::GetTranslation("11000"), "");
  EXPECT_EQ(LocalizationManager::GetTranslation("99999"), "");
}

}  // namespace
