#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// A config table that cannot be read: the message names the table and the
// byte offset where reading stopped.
class TableError : public std::runtime_error {
 public:
  TableError(std::string_view table, std::size_t offset, std::string_view what);

  std::size_t Offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// Little-endian reader over a table file's bytes. Every read checks the
// remaining length first, so damaged files raise TableError instead of
// reading past the end.
class TableReader {
 public:
  TableReader(std::string_view table, std::span<const std::uint8_t> bytes);

  std::int32_t ReadInt32();
  float ReadFloat();
  double ReadDouble();
  bool ReadBool();
  // Length-prefixed UTF-8; invalid sequences come back as U+FFFD.
  std::string ReadString();

  std::size_t Offset() const { return offset_; }

 private:
  [[noreturn]] void Fail(std::string_view what) const;
  std::span<const std::uint8_t> Take(std::size_t count);
  std::uint32_t ReadLengthPrefix();

  std::string table_;
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};
