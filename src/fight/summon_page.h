#pragma once

#include <string>
#include <string_view>

#include "fight/hero_list_page.h"

// Summons a hero of a level already reached, for diamonds: both tabs list
// the card heroes up to the best level of their type, highest first.
class SummonPage : public HeroListPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/SummonPage"; }
  std::string GetPageName() const override { return "SummonPage"; }

  engine::Button* moreBtn = nullptr;

  void BuildLists() override;
  void OnMoreBtnClicked();

 protected:
  void BindOwnButtons(bool bind) override;
};
