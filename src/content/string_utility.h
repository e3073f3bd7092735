#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/math.h"

// A cell that does not parse, while a StringUtility::Strict lives; the
// message names the text.
class CellParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value names of an enumeration, for StringToEnum. Specialise with
//   static constexpr std::string_view kTypeName = "Kind";
//   static constexpr std::array<std::pair<std::string_view, Kind>, 2> kValues{{{"A", Kind::A}, ...}};
template <class E>
struct EnumText;

// One row of a two-dimensional cell: absent for an empty row.
template <class T>
struct ArrRow {
  std::optional<std::vector<T>> array;
  friend bool operator==(const ArrRow&, const ArrRow&) = default;
};
using StringArr = ArrRow<std::string>;
using IntArr = ArrRow<int32_t>;
using FloatArr = ArrRow<float>;
using BoolArr = ArrRow<bool>;
using Vector2Arr = ArrRow<engine::Vector2>;
using Vector3Arr = ArrRow<engine::Vector3>;
using Vector2IntArr = ArrRow<engine::Vector2Int>;
using Vector3IntArr = ArrRow<engine::Vector3Int>;
using ColorArr = ArrRow<engine::Color>;
using Color32Arr = ArrRow<engine::Color32>;
template <class E>
using EnumArr = ArrRow<E>;

// Spreadsheet cell text to typed values, and a few text operations. Arrays
// split at '|', two-dimensional ones first into rows at '&'; vector and
// colour components always split at ','. An empty cell is an absent array.
// A cell that does not parse reads as 0 (or the stated fallback) with a
// warning naming the text; under Strict it throws CellParseError instead,
// which is how the content compiler refuses a bad sheet.
class StringUtility {
 public:
  template <class T>
  using Array = std::optional<std::vector<T>>;
  template <class T>
  using Array2D = std::optional<std::vector<ArrRow<T>>>;

  // Makes parse faults throw for its lifetime (on this thread).
  class Strict {
   public:
    Strict();
    ~Strict();
    Strict(const Strict&) = delete;
    Strict& operator=(const Strict&) = delete;

   private:
    bool previous_;
  };

  // Numbers as the standard parsers read them (spaces around and a leading
  // '+' allowed); booleans "true" or "false" in any case. An empty text is 0.
  static uint8_t StringToByte(std::string_view text);
  static int32_t StringToInt(std::string_view text);
  static float StringToFloat(std::string_view text);
  static bool StringToBool(std::string_view text);

  // Too few parts log "String to Vector2 error" (and so on) and give zero;
  // parts beyond the needed ones are ignored.
  static engine::Vector2 StringToVector2(std::string_view text, char separator = ',');
  static engine::Vector3 StringToVector3(std::string_view text, char separator = ',');
  static engine::Vector2Int StringToVector2Int(std::string_view text, char separator = ',');
  static engine::Vector3Int StringToVector3Int(std::string_view text, char separator = ',');
  // Red, green, blue and an optional alpha; fewer than three parts give white.
  static engine::Color StringToColor(std::string_view text, char separator = ',');
  static engine::Color32 StringToColor32(std::string_view text, char separator = ',');

  // A defined value by number or by name (case-sensitive); otherwise the
  // error "解析枚举错误 <type> : <text>" and the default. Empty: the default.
  template <class E>
  static E StringToEnum(std::string_view text);

  static Array<std::string> StringToStringArray(std::string_view text, char separator = '|');
  static Array<int32_t> StringToIntArray(std::string_view text, char separator = '|');
  static Array<float> StringToFloatArray(std::string_view text, char separator = '|');
  static Array<bool> StringToBoolArray(std::string_view text, char separator = '|');
  static Array<engine::Vector2> StringToVector2Array(std::string_view text, char separator = '|');
  static Array<engine::Vector3> StringToVector3Array(std::string_view text, char separator = '|');
  static Array<engine::Vector2Int> StringToVector2IntArray(std::string_view text, char separator = '|');
  static Array<engine::Vector3Int> StringToVector3IntArray(std::string_view text, char separator = '|');
  static Array<engine::Color> StringToColorArray(std::string_view text, char separator = '|');
  static Array<engine::Color32> StringToColor32Array(std::string_view text, char separator = '|');
  template <class E>
  static Array<E> StringToEnumArray(std::string_view text, char separator = '|') {
    return ParseArray<E>(text, separator, [](std::string_view part) { return StringToEnum<E>(part); });
  }

  // An empty row is absent, except in strings, where it holds one empty string.
  static Array2D<std::string> StringToStringArray2D(std::string_view text, char rowSeparator = '&',
                                                    char separator = '|');
  static Array2D<int32_t> StringToIntArray2D(std::string_view text, char rowSeparator = '&',
                                             char separator = '|');
  static Array2D<float> StringToFloatArray2D(std::string_view text, char rowSeparator = '&',
                                             char separator = '|');
  static Array2D<bool> StringToBoolArray2D(std::string_view text, char rowSeparator = '&',
                                           char separator = '|');
  static Array2D<engine::Vector2> StringToVector2Array2D(std::string_view text, char rowSeparator = '&',
                                                         char separator = '|');
  static Array2D<engine::Vector3> StringToVector3Array2D(std::string_view text, char rowSeparator = '&',
                                                         char separator = '|');
  static Array2D<engine::Vector2Int> StringToVector2IntArray2D(std::string_view text, char rowSeparator = '&',
                                                               char separator = '|');
  static Array2D<engine::Vector3Int> StringToVector3IntArray2D(std::string_view text, char rowSeparator = '&',
                                                               char separator = '|');
  static Array2D<engine::Color> StringToColorArray2D(std::string_view text, char rowSeparator = '&',
                                                     char separator = '|');
  static Array2D<engine::Color32> StringToColor32Array2D(std::string_view text, char rowSeparator = '&',
                                                         char separator = '|');
  template <class E>
  static Array2D<E> StringToEnumArray2D(std::string_view text, char rowSeparator = '&',
                                        char separator = '|') {
    return ParseArray2D<E>(text, rowSeparator, separator, &StringToEnumArray<E>);
  }

  // Nothing for an absent or empty array.
  template <class T>
  static std::optional<std::string> Join(const Array<T>& array, std::string_view separator = ",");

  // "<color=#RRGGBBAA>text</color>" over the joined texts.
  static std::string AddColor(std::string_view one, engine::Color color);
  static std::string AddColor(std::string_view one, std::string_view two, engine::Color color);
  static std::string AddColor(std::string_view one, std::string_view two, std::string_view three,
                              engine::Color color);
  // Cut before the first character that takes the display width (CJK
  // ideographs count 2) past the target, with the suffix after it.
  static std::string AbbrevStringWithinLength(std::string_view text, int32_t targetWidth,
                                              std::string_view suffix);
  static std::string GetRandomString(int32_t length);
  // Full-width forms and the ideographic space to their ASCII forms.
  static std::string ToDBC(std::string_view text);
  // The ASCII code of a one-character text ('?' for others); -1 and an
  // error for any other length.
  static int32_t Asc(std::string_view character);
  // The character of an ASCII code ('?' for 128 to 255); "" and an error
  // outside 0 to 255.
  static std::string Chr(int32_t code);
  // Removes what a phone keyboard's emoji leave in a text: characters
  // outside the basic plane, private-use and unassigned ones, dingbats.
  static std::string FilterEmoji(std::string_view text);
  static bool IsFilterEmoji(std::string_view text);
  // The prefix; the key without the prefix's length and its trailing
  // digits; the trailing digits.
  static std::array<std::string, 3> Get3Segment(std::string_view key, std::string_view prefix = "");
  // The entries whose key starts with the prefix, grouped by their trailing
  // digits in enumeration order, each as (middle part, value).
  template <class Map>
  static auto GetValuesWithoutPrefix(const Map& values, std::string_view prefix = "");

  // The parts between separators, empty ones included: "a,,b" gives
  // "a", "" and "b"; "" gives one empty part.
  static std::vector<std::string_view> Split(std::string_view text, char separator);

 private:
  // Logs the warning, or throws under Strict.
  static void Fault(const std::string& message);
  static bool IsStrict();
  // The parts of a vector or colour; none when too few, with the fault
  // (when there is one).
  static std::optional<std::vector<std::string_view>> Components(std::string_view text, char separator,
                                                                 size_t needed, const char* fault);
  template <class T, class F>
  static Array<T> ParseArray(std::string_view text, char separator, F parse) {
    if (text.empty()) return std::nullopt;
    std::vector<T> out;
    for (std::string_view part : Split(text, separator)) out.push_back(parse(part));
    return out;
  }
  template <class T>
  static Array2D<T> ParseArray2D(std::string_view text, char rowSeparator, char separator,
                                 Array<T> (*parseRow)(std::string_view, char)) {
    if (text.empty()) return std::nullopt;
    std::vector<ArrRow<T>> rows;
    for (std::string_view row : Split(text, rowSeparator)) rows.push_back({parseRow(row, separator)});
    return rows;
  }
  static std::optional<int64_t> ParseInteger(std::string_view text);
  static std::string ShortestText(double value);
};

template <class E>
E StringUtility::StringToEnum(std::string_view text) {
  if (text.empty()) return E{};
  if (const std::optional<int64_t> number = ParseInteger(text)) {
    for (const auto& [name, value] : EnumText<E>::kValues)
      if (static_cast<int64_t>(value) == *number) return value;
  } else {
    for (const auto& [name, value] : EnumText<E>::kValues)
      if (name == text) return value;
    engine::Log::Error("Requested value '" + std::string(text) + "' was not found.");
  }
  const std::string message =
      "解析枚举错误 " + std::string(EnumText<E>::kTypeName) + " : " + std::string(text);
  if (IsStrict()) throw CellParseError(message);
  engine::Log::Error(message);
  return E{};
}

template <class T>
std::optional<std::string> StringUtility::Join(const Array<T>& array, std::string_view separator) {
  if (!array || array->empty()) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < array->size(); ++i) {
    if (i > 0) out += separator;
    if constexpr (std::is_same_v<T, std::string>)
      out += (*array)[i];
    else if constexpr (std::is_same_v<T, bool>)
      out += (*array)[i] ? "True" : "False";
    else if constexpr (std::is_floating_point_v<T>)
      out += ShortestText((*array)[i]);
    else
      out += std::to_string((*array)[i]);
  }
  return out;
}

template <class Map>
auto StringUtility::GetValuesWithoutPrefix(const Map& values, std::string_view prefix) {
  using Value = typename Map::mapped_type;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>> groups;
  for (const auto& [key, value] : values) {
    if (std::string_view(key).substr(0, prefix.size()) != prefix) continue;
    auto [head, middle, digits] = Get3Segment(key, prefix);
    auto group = groups.begin();
    while (group != groups.end() && group->first != digits) ++group;
    if (group == groups.end()) group = groups.insert(groups.end(), {digits, {}});
    group->second.emplace_back(std::move(middle), value);
  }
  return groups;
}
