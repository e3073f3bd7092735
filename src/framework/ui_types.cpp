/*
 * Turns a message type into its name for log text; a value outside the enum becomes its number
 * instead.
 */
#include "framework/ui_types.h"

std::string UIMessageTypeName(UIMessageType type) {
  switch (type) {
    case UIMessageType::PushScene:
      return "PushScene";
    case UIMessageType::PopScene:
      return "PopScene";
    case UIMessageType::PushPage:
      return "PushPage";
    case UIMessageType::PopPage:
      return "PopPage";
  }
  return std::to_string(static_cast<int32_t>(type));
}
