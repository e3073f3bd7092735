/*
 * Appends values to bytes_ in the encoding TableReader decodes, with numbers going out lowest byte
 * first. Nothing marks where a value begins, so the order of calls is the format.
 */
#include "content/table_writer.h"

#include <bit>

void TableWriter::WriteLittleEndian(std::uint64_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void TableWriter::WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value), 4); }

void TableWriter::WriteFloat(float value) { WriteLittleEndian(std::bit_cast<std::uint32_t>(value), 4); }

void TableWriter::WriteDouble(double value) { WriteLittleEndian(std::bit_cast<std::uint64_t>(value), 8); }

void TableWriter::WriteBool(bool value) { bytes_.push_back(value ? 1 : 0); }

// For 300 the loop emits AC and leaves 2, giving AC 02; a length of 0 still takes one byte.
void TableWriter::WriteLengthPrefix(std::uint32_t length) {
  while (length >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(length));
}

// The prefix counts bytes, not characters, and ReadString refuses lengths above the int32 maximum.
void TableWriter::WriteString(std::string_view utf8) {
  WriteLengthPrefix(static_cast<std::uint32_t>(utf8.size()));
  bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}
