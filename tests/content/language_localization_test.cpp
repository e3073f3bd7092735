/*
 * Checks that a label shows the language row for its key when it is enabled and again on the
 * LanguageChanged broadcast. Rows go straight into the manager's table, so no content bundle is
 * needed.
 */
#include "content/language_localization.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "fight_data_fixture.h"
#include "framework/message_center.h"

namespace {

class LanguageLocalizationTest : public FightDataTest {
 protected:
  LanguageLocalizationTest() {
    SetRow(2001, "开始");
    label_ = engine::GameObject::Create("label");
    text_ = label_->AddComponent<engine::Text>();
  }
  // Replaces the row without telling the label, so a test decides itself what triggers the
  // refresh.
  static void SetRow(int32_t id, const std::string& text) {
    Language row;
    row.ID = id;
    row.SimplifiedChinese = text;
    Data().languageTable[id] = row;
  }
  LanguageLocalization* Localize(int32_t key) {
    // The label is hidden while the component is added, so key is already set when enabling it
    // reads the text for the first time.
    label_->SetActive(false);
    auto* localized = label_->AddComponent<LanguageLocalization>();
    localized->key = key;
    label_->SetActive(true);
    return localized;
  }

  engine::GameObject* label_;
  engine::Text* text_;
};

TEST_F(LanguageLocalizationTest, ShowingTheLabelReadsItsTextAgain) {
  Localize(2001);
  EXPECT_EQ(text_->text(), "开始");
  SetRow(2001, "继续");
  label_->SetActive(false);
  EXPECT_EQ(text_->text(), "开始");
  label_->SetActive(true);
  EXPECT_EQ(text_->text(), "继续");
}

TEST_F(LanguageLocalizationTest, ALanguageChangeRefreshesTheLabel) {
  Localize(2001);
  engine_->Frame();  // starts, and listens
  SetRow(2001, "再来");
  MessageCenter::Instance().Broadcast("LanguageChanged");
  EXPECT_EQ(text_->text(), "再来");
}

TEST_F(LanguageLocalizationTest, AMissingRowOrTextWidgetIsLogged) {
  engine::LogCapture log;
  Localize(4040);
  EXPECT_EQ(text_->text(), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameDataManager.GetLanguageText: no Language row 4040"));
  engine::GameObject* bare = engine::GameObject::Create("bare");
  // No Text widget and key left at 0: the refresh logs an error and returns.
  bare->AddComponent<LanguageLocalization>()->RefreshText();
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "LanguageLocalization: 'bare' has no text for Language 0"));
}

}  // namespace
