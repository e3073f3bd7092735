#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "content/string_utility.h"

// An enumeration for the cell parsers and the generated sample table.
enum class Kind { None = 0, Melee = 1, Ranged = 2 };

template <>
struct EnumText<Kind> {
  static constexpr std::string_view kTypeName = "Kind";
  static constexpr std::array<std::pair<std::string_view, Kind>, 3> kValues{
      {{"None", Kind::None}, {"Melee", Kind::Melee}, {"Ranged", Kind::Ranged}}};
};
