/*
 * Turns cell text into numbers, vectors, colours and arrays, and offers some operations on UTF-8
 * text. Array readers split the cell and hand each part to a reader for one value; numbers end in
 * ParseWhole, which accepts a text whole or not at all. The thread's gStrict flag, set by Strict
 * objects, decides whether a reported fault throws or logs a warning and yields a fallback.
 * Operations that look at single characters decode the text to code points first, and those that
 * rebuild it encode them again with Append.
 */
#include "content/string_utility.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <random>

namespace {

// Kept per thread, so a Strict on one thread leaves parsing on the others lenient.
thread_local bool gStrict = false;

// Returns a view into the caller's text. Text of nothing but blanks becomes empty, which
// ParseWhole refuses, so a cell holding " " is a fault even where "" quietly reads as 0.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Parses the whole of the (trimmed) text as T; a leading '+' is allowed.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading '+', so it is dropped here. "+5" reads as 5, while "+"
  // and "+-5" keep their sign and fail.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // Reaching the end matters: for "12abc" from_chars succeeds with 12 but stops at 'a', and the
  // text is refused. A number too large for T comes back as an error, not wrapped.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Code points of UTF-8 text; a broken byte reads as U+FFFD.
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the sequence length; 0 marks a byte that cannot start
    // one.
    const int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
    // Only one byte is skipped, so decoding resumes at the very next one. A three-byte character
    // cut after two bytes therefore yields two U+FFFD.
    if (length == 0 || i + length > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits from the first byte, and each further byte adds six bits. E4
    // B8 AD gives 4, then 0x138, then 0x4E2D.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

// The inverse of Decode: 0x4E2D goes back to E4 B8 AD. A broken byte that was read as U+FFFD is
// written as that character's three bytes, so a round trip can lengthen damaged text.
void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A character beyond the basic plane is a surrogate pair in the phone's
// text, so it counts as one of the filtered kinds.
bool IsEmojiLike(char32_t c) {
  if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return true;
  const int8_t type = u_charType(static_cast<UChar32>(c));
  // The dingbats need their own range because they are assigned symbols, which the type test lets
  // through. U+FFFD is an assigned symbol too, so broken bytes do not count as emoji.
  return type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED || (c >= 0x2702 && c <= 0x27B0);
}

std::string Hex2(uint8_t value) {
  // Two digits and the terminating zero; a byte never needs more.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

}  // namespace

// The earlier value is kept so that Strict objects can nest: when an inner one ends, the outer one
// still applies. They must end in reverse order of creation, as scoped objects do.
StringUtility::Strict::Strict() : previous_(gStrict) { gStrict = true; }

StringUtility::Strict::~Strict() { gStrict = previous_; }

bool StringUtility::IsStrict() { return gStrict; }

// Returns normally when not strict, so callers must follow it with their fallback value.
void StringUtility::Fault(const std::string& message) {
  if (gStrict) throw CellParseError(message);
  engine::Log::Warning(message);
}

// The parts are views into the given text and must not outlive it. The result has at least one
// part, and a trailing separator adds an empty one: "a," gives "a" and "".
std::vector<std::string_view> StringUtility::Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Lets the StringToEnum template in the header use ParseWhole, which is local to this file.
std::optional<int64_t> StringUtility::ParseInteger(std::string_view text) {
  return ParseWhole<int64_t>(text);
}

std::string StringUtility::ShortestText(double value) {
  char text[32];
  // to_chars writes no terminating zero, so the end pointer sets the length. The shortest form
  // that reads back as the same double has at most 24 characters, so the buffer suffices; 2.0
  // gives "2".
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// --- scalars ---

uint8_t StringUtility::StringToByte(std::string_view text) {
  // An empty cell quietly reads as 0; under Strict it goes on to the parser, fails there and
  // throws.
  if (text.empty() && !gStrict) return 0;
  // Parsed in 64 bits, so "256" and "-1" are read as numbers and then refused by the range check.
  const std::optional<int64_t> value = ParseWhole<int64_t>(text);
  if (value && *value >= 0 && *value <= 255) return static_cast<uint8_t>(*value);
  Fault(Quoted(text) + " is not a byte (0 to 255)");
  return 0;
}

int32_t StringUtility::StringToInt(std::string_view text) {
  if (text.empty() && !gStrict) return 0;
  // A fraction is not truncated: for "1.5" parsing stops at the dot, so the result is 0 with a
  // warning.
  if (const std::optional<int32_t> value = ParseWhole<int32_t>(text)) return *value;
  Fault(Quoted(text) + " is not a 32-bit integer");
  return 0;
}

float StringUtility::StringToFloat(std::string_view text) {
  if (text.empty() && !gStrict) return 0;
  if (const std::optional<float> value = ParseWhole<float>(text)) return *value;
  Fault(Quoted(text) + " is not a number");
  return 0;
}

bool StringUtility::StringToBool(std::string_view text) {
  if (text.empty() && !gStrict) return false;
  std::string lower(Trim(text));
  // The unsigned char parameter matters, since tolower is undefined for negative values such as
  // non-ASCII bytes in a signed char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true") return true;
  if (lower != "false") Fault(Quoted(text) + " is not true or false");
  return false;
}

// --- vectors and colours ---

std::optional<std::vector<std::string_view>> StringUtility::Components(std::string_view text, char separator,
                                                                       size_t needed, const char* fault) {
  std::vector<std::string_view> parts = Split(text, separator);
  // Callers index the parts relying on this count. Extra parts are kept, which is how the colour
  // readers find an optional alpha.
  if (!text.empty() && parts.size() >= needed) return parts;
  // Without a fault text, too few parts go unreported even under Strict; the colour readers use
  // this and fall back to white.
  if (fault) {
    // The given text alone is the warning; only a refusal names the cell.
    if (gStrict) throw CellParseError(std::string(fault) + ": " + Quoted(text));
    engine::Log::Warning(fault);
  }
  return std::nullopt;
}

// Unlike a number, an empty cell is a fault here. Components fail one by one: "1,x" gives {1, 0}
// with a warning about "x".
engine::Vector2 StringUtility::StringToVector2(std::string_view text, char separator) {
  const auto parts = Components(text, separator, 2, "String to Vector2 error");
  if (!parts) return {0, 0};
  return {StringToFloat((*parts)[0]), StringToFloat((*parts)[1])};
}

engine::Vector3 StringUtility::StringToVector3(std::string_view text, char separator) {
  const auto parts = Components(text, separator, 3, "String to Vector3 error");
  if (!parts) return {0, 0, 0};
  return {StringToFloat((*parts)[0]), StringToFloat((*parts)[1]), StringToFloat((*parts)[2])};
}

engine::Vector2Int StringUtility::StringToVector2Int(std::string_view text, char separator) {
  const auto parts = Components(text, separator, 2, "String to Vector2Int error");
  if (!parts) return {0, 0};
  return {StringToInt((*parts)[0]), StringToInt((*parts)[1])};
}

engine::Vector3Int StringUtility::StringToVector3Int(std::string_view text, char separator) {
  const auto parts = Components(text, separator, 3, "String to Vector3 error");
  if (!parts) return {0, 0, 0};
  return {StringToInt((*parts)[0]), StringToInt((*parts)[1]), StringToInt((*parts)[2])};
}

engine::Color StringUtility::StringToColor(std::string_view text, char separator) {
  const auto parts = Components(text, separator, 3, nullptr);
  if (!parts) return {1, 1, 1, 1};
  // Components are taken as written, without scaling or clamping: "1,0,0" gives opaque red.
  const float alpha = parts->size() > 3 ? StringToFloat((*parts)[3]) : 1;
  return {StringToFloat((*parts)[0]), StringToFloat((*parts)[1]), StringToFloat((*parts)[2]), alpha};
}

engine::Color32 StringUtility::StringToColor32(std::string_view text, char separator) {
  const auto parts = Components(text, separator, 3, nullptr);
  if (!parts) return {255, 255, 255, 255};
  // Each component must fit a byte by itself: "300,0,0" gives {0, 0, 0, 255} with a warning.
  const uint8_t alpha = parts->size() > 3 ? StringToByte((*parts)[3]) : 255;
  return {StringToByte((*parts)[0]), StringToByte((*parts)[1]), StringToByte((*parts)[2]), alpha};
}

// --- arrays ---

#define STRING_UTILITY_ARRAY(Name, Type, parse)                                                            \
  StringUtility::Array<Type> StringUtility::StringTo##Name##Array(std::string_view text, char separator) { \
    return ParseArray<Type>(text, separator, parse);                                                       \
  }                                                                                                        \
  StringUtility::Array2D<Type> StringUtility::StringTo##Name##Array2D(std::string_view text,               \
                                                                      char rowSeparator, char separator) { \
    return ParseArray2D<Type>(text, rowSeparator, separator, &StringTo##Name##Array);                      \
  }

// Each use defines the array reader and its two-dimensional partner, which calls the former for
// each row: "1|2&3" gives rows {1, 2} and {3}. The vector and colour readers are wrapped in
// lambdas because a function pointer does not carry the default ',' separator.
STRING_UTILITY_ARRAY(Int, int32_t, &StringToInt)
STRING_UTILITY_ARRAY(Float, float, &StringToFloat)
STRING_UTILITY_ARRAY(Bool, bool, &StringToBool)
STRING_UTILITY_ARRAY(Vector2, engine::Vector2, [](std::string_view part) { return StringToVector2(part); })
STRING_UTILITY_ARRAY(Vector3, engine::Vector3, [](std::string_view part) { return StringToVector3(part); })
STRING_UTILITY_ARRAY(Vector2Int, engine::Vector2Int,
                     [](std::string_view part) { return StringToVector2Int(part); })
STRING_UTILITY_ARRAY(Vector3Int, engine::Vector3Int,
                     [](std::string_view part) { return StringToVector3Int(part); })
STRING_UTILITY_ARRAY(Color, engine::Color, [](std::string_view part) { return StringToColor(part); })
STRING_UTILITY_ARRAY(Color32, engine::Color32, [](std::string_view part) { return StringToColor32(part); })

#undef STRING_UTILITY_ARRAY

StringUtility::Array<std::string> StringUtility::StringToStringArray(std::string_view text, char separator) {
  // Each part is copied into a string, since the views from Split end with the caller's text.
  return ParseArray<std::string>(text, separator, [](std::string_view part) { return std::string(part); });
}

// Does not use ParseArray2D, because StringToStringArray would make an empty row absent. Here
// "a&&b" has a middle row holding one empty string.
StringUtility::Array2D<std::string> StringUtility::StringToStringArray2D(std::string_view text,
                                                                         char rowSeparator, char separator) {
  if (text.empty()) return std::nullopt;
  std::vector<StringArr> rows;
  for (std::string_view row : Split(text, rowSeparator)) {
    std::vector<std::string> items;
    for (std::string_view item : Split(row, separator)) items.emplace_back(item);
    rows.push_back({std::move(items)});
  }
  return rows;
}

// --- text operations ---

std::string StringUtility::AddColor(std::string_view one, engine::Color color) {
  const engine::Color32 c = engine::Color32::From(color);
  // Red 255, green 128, blue 0 and alpha 255 give the tag "<color=#FF8000FF>".
  return "<color=#" + Hex2(c.r) + Hex2(c.g) + Hex2(c.b) + Hex2(c.a) + ">" + std::string(one) + "</color>";
}

std::string StringUtility::AddColor(std::string_view one, std::string_view two, engine::Color color) {
  return AddColor(std::string(one) + std::string(two), color);
}

std::string StringUtility::AddColor(std::string_view one, std::string_view two, std::string_view three,
                                    engine::Color color) {
  return AddColor(std::string(one) + std::string(two) + std::string(three), color);
}

std::string StringUtility::AbbrevStringWithinLength(std::string_view text, int32_t targetWidth,
                                                    std::string_view suffix) {
  const std::vector<char32_t> characters = Decode(text);
  const auto length = static_cast<int64_t>(characters.size());
  // A character is at most 2 wide, so a target of twice the count fits without measuring. A target
  // of 0 or less means no limit.
  if (targetWidth <= 0 || text.empty() || targetWidth >= 2 * length) return std::string(text);
  std::string kept;
  int64_t width = 0;
  for (const char32_t c : characters) {
    width += c >= 0x4E00 && c <= 0x9FBB ? 2 : 1;
    // The suffix is not counted, so the result may be wider than the target. With target 4, two
    // letters and two ideographs reach widths 1, 2, 4 and 6: the last ideograph is replaced by the
    // suffix.
    if (width > targetWidth) return kept + std::string(suffix);
    Append(kept, c);
  }
  return std::string(text);
}

std::string StringUtility::GetRandomString(int32_t length) {
  // 64 characters, of which the first 63 are drawn.
  static constexpr std::string_view kCharacters =
      "abcdefghijklmnopqrstuvwxyzo0123456789QWERTYUIOPASDFGHJKLZXCCVBMN";
  // Seeded once, on the first call, and shared by later calls.
  static std::mt19937 random{std::random_device{}()};
  // Both bounds are inclusive, so the indexes run from 0 to 62.
  std::uniform_int_distribution<size_t> pick(0, kCharacters.size() - 2);
  std::string out;
  // A length of 0 or less draws nothing and gives an empty string.
  for (int32_t i = 0; i < length; ++i) out += kCharacters[pick(random)];
  return out;
}

std::string StringUtility::ToDBC(std::string_view text) {
  std::string out;
  for (char32_t c : Decode(text)) {
    // The ideographic space lies outside the full-width block and needs its own case. The block
    // sits 0xFEE0 above ASCII: 0xFF21 becomes 0x41, 'A'.
    if (c == 0x3000)
      c = ' ';
    else if (c >= 0xFF01 && c <= 0xFF5E)
      c -= 0xFEE0;
    Append(out, c);
  }
  return out;
}

int32_t StringUtility::Asc(std::string_view character) {
  const std::vector<char32_t> characters = Decode(character);
  // Counts decoded characters, not bytes, so one accented letter passes and gives '?', while ""
  // and "ab" give -1.
  if (characters.size() != 1) {
    engine::Log::Error("Character is not valid.");
    return -1;
  }
  return characters[0] < 0x80 ? static_cast<int32_t>(characters[0]) : '?';
}

std::string StringUtility::Chr(int32_t code) {
  if (code < 0 || code > 255) {
    engine::Log::Error("ASCII Code is not valid.");
    return {};
  }
  // Codes from 128 up would not be valid UTF-8 as a single byte. Code 0 gives a string of one zero
  // character, not an empty one.
  return std::string(1, code < 0x80 ? static_cast<char>(code) : '?');
}

// The text is rebuilt from code points, so broken bytes come out as U+FFFD even when nothing is
// removed.
std::string StringUtility::FilterEmoji(std::string_view text) {
  std::string out;
  for (const char32_t c : Decode(text))
    if (!IsEmojiLike(c)) Append(out, c);
  return out;
}

// True exactly when FilterEmoji would remove something; false for an empty text.
bool StringUtility::IsFilterEmoji(std::string_view text) {
  const std::vector<char32_t> characters = Decode(text);
  return std::any_of(characters.begin(), characters.end(), IsEmojiLike);
}

std::array<std::string, 3> StringUtility::Get3Segment(std::string_view key, std::string_view prefix) {
  // Only the prefix's length is used; GetValuesWithoutPrefix checks the match before calling. The
  // min keeps substr from throwing when the key is shorter than the prefix.
  const std::string_view rest = key.substr(std::min(prefix.size(), key.size()));
  size_t digits = rest.size();
  while (digits > 0 && rest[digits - 1] >= '0' && rest[digits - 1] <= '9') --digits;
  // Here digits is the index where the trailing digits begin: "itemCost12" with prefix "item"
  // gives "item", "Cost" and "12". The digits stay text, so "07" and "7" form different groups in
  // GetValuesWithoutPrefix.
  return {std::string(prefix), std::string(rest.substr(0, digits)), std::string(rest.substr(digits))};
}
