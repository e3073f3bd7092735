#pragma once

#include <cstdint>
#include <string>

// The event values of the EventCenter bus. Numbers are part of the values'
// identity only together with their enum type.

enum class FrameworkEvent : int32_t {
  OnMouseClickDown = 0,
  FrameWorkInit = 1,
  FrameWorkLanuch = 2,
  CustomInit = 3,
  Update = 4,
  OnAppHome = 5,
  OnAppBack = 6,
  Restore = 7,
};

enum class ItemClickEvent : int32_t {
  MixItemClick = 0,
  MixItemCancelClick = 1,
  CollectItemClick = 2,
  CollectItemCancelClick = 3,
};

enum class PanelEvent : int32_t {
  PanelClose = 0,
};

enum class SdkEvent : int32_t {
  InitSuccess = 0,
};

// The argument of SdkEvent::InitSuccess.
enum class SdkInitResult : int32_t {
  AfInitSuccess = 0,
  PayInitSuccess = 1,
  RewardInitSuccess = 2,
  InsertInitSuccess = 3,
  BannerInitSuccess = 4,
};

// The declared name of an event value, as the bus's messages show it; an
// undeclared value shows its number.
inline std::string EventName(FrameworkEvent value) {
  switch (value) {
    case FrameworkEvent::OnMouseClickDown:
      return "OnMouseClickDown";
    case FrameworkEvent::FrameWorkInit:
      return "FrameWorkInit";
    case FrameworkEvent::FrameWorkLanuch:
      return "FrameWorkLanuch";
    case FrameworkEvent::CustomInit:
      return "CustomInit";
    case FrameworkEvent::Update:
      return "Update";
    case FrameworkEvent::OnAppHome:
      return "OnAppHome";
    case FrameworkEvent::OnAppBack:
      return "OnAppBack";
    case FrameworkEvent::Restore:
      return "Restore";
  }
  return std::to_string(static_cast<int32_t>(value));
}

inline std::string EventName(ItemClickEvent value) {
  switch (value) {
    case ItemClickEvent::MixItemClick:
      return "MixItemClick";
    case ItemClickEvent::MixItemCancelClick:
      return "MixItemCancelClick";
    case ItemClickEvent::CollectItemClick:
      return "CollectItemClick";
    case ItemClickEvent::CollectItemCancelClick:
      return "CollectItemCancelClick";
  }
  return std::to_string(static_cast<int32_t>(value));
}

inline std::string EventName(PanelEvent value) {
  if (value == PanelEvent::PanelClose) return "PanelClose";
  return std::to_string(static_cast<int32_t>(value));
}

inline std::string EventName(SdkEvent value) {
  if (value == SdkEvent::InitSuccess) return "InitSuccess";
  return std::to_string(static_cast<int32_t>(value));
}
