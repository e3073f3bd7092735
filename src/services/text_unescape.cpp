#include "services/text_unescape.h"

#include <cstdint>
#include <optional>

namespace {

std::optional<uint32_t> Hex(const std::string& text, size_t at, size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  uint32_t value = 0;
  for (size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + uint32_t(d);
  }
  return value;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

bool IsHigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// \uXXXX at `at` (the backslash); a surrogate pair joins into one character
// and a lone surrogate becomes the replacement character. Returns the
// characters used, or 0 when this is no \u escape with four hex digits.
size_t UnicodeEscape(const std::string& text, size_t at, std::string& out) {
  std::optional<uint32_t> unit = Hex(text, at + 2, 4);
  if (!unit) return 0;
  if (IsHigh(*unit) && text.compare(at + 6, 2, "\\u") == 0) {
    std::optional<uint32_t> low = Hex(text, at + 8, 4);
    if (low && IsLow(*low)) {
      AppendUtf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
      return 12;
    }
  }
  AppendUtf8(out, IsHigh(*unit) || IsLow(*unit) ? 0xFFFD : *unit);
  return 6;
}

char Control(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case 'a':
      return '\a';
    case 'e':
      return '\x1B';
    default:
      return c;
  }
}

}  // namespace

std::string UnescapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i++];
      continue;
    }
    const char kind = text[i + 1];
    if (kind == 'u') {
      if (size_t used = UnicodeEscape(text, i, out)) {
        i += used;
        continue;
      }
    } else if (kind == 'x') {
      if (std::optional<uint32_t> value = Hex(text, i + 2, 2)) {
        AppendUtf8(out, *value);
        i += 4;
        continue;
      }
    } else if (kind >= '0' && kind <= '7') {
      uint32_t value = 0;
      size_t j = i + 1;
      while (j < text.size() && j < i + 4 && text[j] >= '0' && text[j] <= '7')
        value = value * 8 + uint32_t(text[j++] - '0');
      AppendUtf8(out, value & 0xFF);
      i = j;
      continue;
    }
    out += Control(kind);
    i += 2;
  }
  return out;
}
