/*
 * Builds the readable callback signature for EventCenter's mismatch messages from the arguments'
 * runtime types.
 */
#include "framework/event_center.h"

#include "engine/type_name.h"

namespace {

// Argument types under the names the bus's messages have always shown.
std::string TypeLabel(const std::type_info& type) {
  if (type == typeid(int32_t)) return "Int32";
  if (type == typeid(float)) return "Single";
  if (type == typeid(std::string)) return "String";
  if (type == typeid(bool)) return "Boolean";
  return engine::ReadableTypeName(type);
}

}  // namespace

std::string EventCenter::SignatureName(std::initializer_list<const std::type_info*> arguments) {
  std::string name = "Callback";
  if (arguments.size() == 0) return name;
  const char* separator = "<";
  for (const std::type_info* argument : arguments) {
    // The separator is the opening bracket for the first argument and a comma afterwards, so
    // int32_t and bool give "Callback<Int32, Boolean>".
    name += separator + TypeLabel(*argument);
    separator = ", ";
  }
  return name + ">";
}
