#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Writes the table file encoding that TableReader reads.
class TableWriter {
 public:
  void WriteInt32(std::int32_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteBool(bool value);
  void WriteString(std::string_view utf8);
  // The 7-bit length prefix on its own, so tests can build damaged strings.
  void WriteLengthPrefix(std::uint32_t length);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  void WriteLittleEndian(std::uint64_t value, int byteCount);

  std::vector<std::uint8_t> bytes_;
};
