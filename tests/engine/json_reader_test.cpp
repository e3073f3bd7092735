/*
 * Checks the JSON reader's nesting limit and the wording of its refusals. Generated documents sit
 * exactly at the limit or go beyond it, and broken ones must raise an error that gives a position
 * without repeating the document's text.
 */
#include "engine/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::JsonError;
using engine::kMaxJsonDepth;
using engine::ReadJson;

// Nested(2, '[', ']', "1") is [[1]].
std::string Nested(int depth, char open, char close, const std::string& inner = "") {
  return std::string(static_cast<size_t>(depth), open) + inner +
         std::string(static_cast<size_t>(depth), close);
}

// Objects nest through a key each level: {"a":{"a":...}}.
std::string NestedObjects(int depth) {
  // The innermost object stays empty, so a depth of 2 gives {"a":{}}.
  std::string text;
  for (int i = 0; i < depth; ++i) text += i + 1 < depth ? R"({"a":)" : "{";
  return text + std::string(static_cast<size_t>(depth), '}');
}

TEST(JsonReaderTest, TakesDocumentsUpToTheDepthLimit) {
  EXPECT_EQ(ReadJson(R"({"a": [1, {"b": "c"}]})")["a"][1]["b"], "c");
  EXPECT_TRUE(ReadJson(Nested(kMaxJsonDepth, '[', ']')).is_array());
  EXPECT_TRUE(ReadJson(NestedObjects(kMaxJsonDepth)).is_object());
  // Brackets inside strings, escaped quotes among them, are text, not nesting.
  const std::string brackets = std::string(1000, '[') + R"(\"{)";
  EXPECT_EQ(ReadJson(R"({"k": ")" + brackets + R"("})")["k"], std::string(1000, '[') + "\"{");
}

TEST(JsonReaderTest, RefusesWhatCannotBeTakenWithoutQuotingIt) {
  // Bytes are counted from 1: in the syntax case the first letter of oops is the twelfth. The
  // unclosed input reports its depth because the limit is met before the missing brackets are.
  const struct {
    const char* label;
    std::string text;
    std::string error;
  } cases[] = {
      {"one array too deep", Nested(kMaxJsonDepth + 1, '[', ']'), "nested deeper than 128 levels"},
      {"one object too deep", NestedObjects(kMaxJsonDepth + 1), "nested deeper than 128 levels"},
      {"sixty thousand deep", Nested(60000, '[', ']'), "nested deeper than 128 levels"},
      {"deep and unclosed", std::string(60000, '['), "nested deeper than 128 levels"},
      {"deep inside a value", R"({"k": )" + Nested(60000, '[', ']', "1") + "}",
       "nested deeper than 128 levels"},
      {"syntax", R"({"secret": oops})", "not valid JSON at byte 12"},
      {"empty", "", "not valid JSON at byte 1"},
      {"not UTF-8", "\"secret\xff\"", "not valid UTF-8 at byte 8"},
      {"number beyond a double", "[1e400]", "a number too large for JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      // Reaching the next line means the text was accepted, which is the failure here.
      ReadJson(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
}

}  // namespace
