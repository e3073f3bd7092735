#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/user_data.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/ui/button.h"
#include "fight/extra_cash_page.h"
#include "fight/new_role_page.h"
#include "fight/off_line_page.h"
#include "host/host.h"
#include "show_info_page_fixture.h"

// The fight scene with its main page, and the reward pages pushed over it
// from their real templates, as the game pushes them.
class RewardPagesTest : public ShowInfoPageTest {
 protected:
  void SetUp() override {
    ShowInfoPageTest::SetUp();
    Data().userData.gold = kStartGold;
  }

  static constexpr double kStartGold = 100;

  template <class T>
  T* Open(const PageArgs& args = {}) {
    T* page = UIManager::Instance().PushPageOnce<T>(PageAnimation::None, args);
    engine_.RunFrames(1);
    return page;
  }
  template <class T>
  static bool IsOpen() {
    return UIManager::Instance().FindActiveOf<T>() != nullptr;
  }
  static void Press(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
  }
  // A stage row whose win bonus is bonus x buff.
  void Stage(int32_t stage, double bonus, int32_t buff = 1) {
    Data().userData.stage = stage;
    StageData& row = Data().stageTable.at(stage);
    row.bonus = bonus;
    row.bonusBuff = buff;
  }
  static double Paid() { return Data().userData.gold - kStartGold; }
  // As the next launch reads it: nothing saved is nothing paid.
  double StoredPaid() {
    const std::string stored = StoredRecord();
    return stored.empty() ? 0 : UserData::FromJson(stored).gold - kStartGold;
  }
  static bool Playing(const engine::SkeletonAnimation* gold) {
    return gold && gold->gameObject()->activeSelf() && gold->isPlaying();
  }
};
