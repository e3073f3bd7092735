/*
 * Gathers template paths as compile-time views over string literals, so they stay valid for the
 * whole run. The paths are complete, from "Assets/Resources/" to ".prefab", unlike the short
 * template names used for scenes.
 */
#pragma once

#include <string_view>

// Project paths of the merge world's panel and cell templates.
struct PanelPaths {
  static constexpr std::string_view MainPanel = "Assets/Resources/Main/MainPanel.prefab";
  static constexpr std::string_view SetPanel = "Assets/Resources/Main/SetPanel.prefab";
  static constexpr std::string_view PraisePanel = "Assets/Resources/Main/PraisePanel.prefab";
  // The Mix and Collect folders each hold a cell template beside their panels.
  static constexpr std::string_view MixPanel = "Assets/Resources/Mix/MixPanel.prefab";
  static constexpr std::string_view MixItem = "Assets/Resources/Mix/MixItem.prefab";
  static constexpr std::string_view MixEndPanel = "Assets/Resources/Mix/MixEndPanel.prefab";
  static constexpr std::string_view CollectPanel = "Assets/Resources/Collect/CollectPanel.prefab";
  static constexpr std::string_view CollectItem = "Assets/Resources/Collect/CollectItem.prefab";
  static constexpr std::string_view CollectDetailPanel = "Assets/Resources/Collect/CollectDetailPanel.prefab";
  static constexpr std::string_view NetWorkPanel = "Assets/Resources/Main/NetWorkPanel.prefab";
};
