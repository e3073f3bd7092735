#pragma once

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// What a page can be told about; the scene messages are keyed by scene
// name, the page messages by page name.
enum class UIMessageType : int32_t { PushScene = 0, PopScene = 1, PushPage = 2, PopPage = 3 };

enum class PageAnimation : int32_t { None = 0, Scale = 1 };

// The value name as the page layer's log lines show it ("PopPage").
std::string UIMessageTypeName(UIMessageType type);

// The arguments a page is pushed with.
using PageArgs = std::vector<std::any>;

// A page template that cannot be bound: the message names the child.
class PageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
