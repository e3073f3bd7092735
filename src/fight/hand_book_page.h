#pragma once

#include <string>
#include <string_view>

#include "fight/hero_list_page.h"

// Every card hero in two tabs, lowest level first, locked above the best
// level of its type. It only shows.
class HandBookPage : public HeroListPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/HandBookPage"; }
  std::string GetPageName() const override { return "HandBookPage"; }

  // Lowest level first; equal levels compare equal.
  static int CompareByLevel(const RoleData& a, const RoleData& b);
  void BuildLists() override;

 protected:
  void BuildOnStart() override;
};
