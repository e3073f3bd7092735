#pragma once

#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Text read as JSON that cannot be taken. The message says what and where
// (a byte offset), never the bytes themselves, which may be a stored value.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far deeper than anything the game writes or ships, and shallow enough
// that walking, copying or writing a document never runs out of stack.
constexpr int kMaxJsonDepth = 128;

// The one way the game reads JSON that comes from disk or the network
// (stores, player record, content, replies): a document nested deeper than
// kMaxJsonDepth is refused like a syntax error. Throws JsonError.
nlohmann::json ReadJson(std::string_view text);

}  // namespace engine
