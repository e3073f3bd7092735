#include "engine/json_reader.h"

#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// True when no array or object opens deeper than the limit. Brackets inside
// strings do not count; anything malformed is left to the parser. A scan
// of its own keeps the check linear: the library's filtering parser walks a
// container's members again each time one of them closes.
bool WithinDepth(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

Json ReadJson(std::string_view text) {
  if (!WithinDepth(text)) throw JsonError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  try {
    // The parser keeps its own stack, so a document within the limit is
    // built, and later freed, without deep recursion.
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The library's own text quotes the bytes it stopped at, so only its kind is kept.
    const bool utf8 = std::string_view(e.what()).find("UTF-8") != std::string_view::npos;
    throw JsonError(std::string(utf8 ? "not valid UTF-8" : "not valid JSON") + " at byte " +
                    std::to_string(e.byte));
  } catch (const Json::exception&) {
    throw JsonError("a number too large for JSON");
  }
}

}  // namespace engine
