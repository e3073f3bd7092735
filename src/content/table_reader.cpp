/*
 * Decodes a table's bytes from front to back. Each typed read gets its bytes through Take, which
 * checks the remaining length and moves offset_, and numbers are then assembled by LittleEndian.
 * Strings read a variable-length prefix first and pass through SanitizeUtf8, so the text handed
 * out is well-formed UTF-8. Values carry no tags, so a caller must read them in exactly the order
 * they were written. Failures go through Fail, which throws with the current offset_.
 */
#include "content/table_reader.h"

#include <bit>
#include <limits>

namespace {

std::string ErrorText(std::string_view table, std::size_t offset, std::string_view what) {
  return "table " + std::string(table) + " at byte " + std::to_string(offset) + ": " + std::string(what);
}

// The first byte is the lowest: 2C 01 00 00 gives 0x2C + 0x100 = 300. A span may hold at most
// eight bytes, since a ninth would be shifted by 64.
std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return value;
}

// Length of the well-formed sequence starting at text[i], or 0 when it is
// not well-formed. `maximal` receives how many bytes of an invalid
// sequence form one maximal subpart (each becomes a single U+FFFD).
std::size_t SequenceLength(std::string_view text, std::size_t i, std::size_t& maximal) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  maximal = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // A stray continuation byte, C0, C1 or anything from F5 up cannot start a sequence; `maximal`
    // stays 1.
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return 0;
    const auto byte = static_cast<std::uint8_t>(text[i + k]);
    const bool ok = k == 1 ? (byte >= low && byte <= high) : (byte >= 0x80 && byte <= 0xBF);
    if (!ok) return 0;
    // For E2 82 41 the loop fails at k = 2 with `maximal` at 2, so E2 82 becomes one U+FFFD and 41
    // is then read afresh as 'A'.
    maximal = k + 1;
  }
  return length;
}

// Each maximal invalid subpart becomes one U+FFFD.
std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t maximal = 1;
    const std::size_t length = SequenceLength(bytes, i, maximal);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      i += maximal;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace

TableError::TableError(std::string_view table, std::size_t offset, std::string_view what)
    : std::runtime_error(ErrorText(table, offset, what)), offset_(offset) {}

// The name is copied but the bytes are only viewed, so they must outlive the reader.
TableReader::TableReader(std::string_view table, std::span<const std::uint8_t> bytes)
    : table_(table), bytes_(bytes) {}

void TableReader::Fail(std::string_view what) const { throw TableError(table_, offset_, what); }

std::span<const std::uint8_t> TableReader::Take(std::size_t count) {
  // Comparing with what is left avoids a sum that could wrap; offset_ never passes the size, so
  // the subtraction cannot wrap either. On failure offset_ has not moved, and the error names
  // where the refused bytes begin.
  if (count > bytes_.size() - offset_) {
    Fail("needs " + std::to_string(count) + " bytes, " + std::to_string(bytes_.size() - offset_) + " left");
  }
  const auto taken = bytes_.subspan(offset_, count);
  offset_ += count;
  return taken;
}

std::int32_t TableReader::ReadInt32() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(Take(4))));
}

float TableReader::ReadFloat() {
  return std::bit_cast<float>(static_cast<std::uint32_t>(LittleEndian(Take(4))));
}

double TableReader::ReadDouble() { return std::bit_cast<double>(LittleEndian(Take(8))); }

bool TableReader::ReadBool() { return Take(1)[0] != 0; }

// Each byte holds seven bits, lowest group first, with the top bit set while more follow: AC 02 is
// 0x2C + (2 << 7) = 300.
std::uint32_t TableReader::ReadLengthPrefix() {
  const std::size_t start = offset_;
  std::uint32_t value = 0;
  for (int group = 0; group < 4; ++group) {
    const std::uint8_t byte = Take(1)[0];
    value |= std::uint32_t{byte & 0x7Fu} << (7 * group);
    if ((byte & 0x80) == 0) return value;
  }
  // The fifth byte may only hold the top four bits of a 32-bit value.
  const std::uint8_t last = Take(1)[0];
  // This also refuses a fifth byte that has its continuation bit set. Going back to `start` makes
  // the error point at the prefix itself.
  if (last > 0x0F) {
    offset_ = start;
    Fail("string length prefix overflows 32 bits");
  }
  return value | std::uint32_t{last} << 28;
}

std::string TableReader::ReadString() {
  const std::size_t start = offset_;
  const std::uint32_t length = ReadLengthPrefix();
  if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    offset_ = start;
    Fail("negative string length");
  }
  // The length is checked against the remaining bytes before any text is allocated, so a huge
  // prefix in a short file fails here.
  const auto raw = Take(length);
  return SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}
