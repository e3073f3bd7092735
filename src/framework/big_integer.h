#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A signed integer of any size, kept as its decimal text: the form it is
// stored in, so reading and writing never lose a digit.
class BigInteger {
 public:
  BigInteger() = default;
  explicit BigInteger(long long value);

  // An optional leading minus, then decimal digits only; none otherwise.
  static std::optional<BigInteger> Parse(std::string_view text);

  // Without leading zeros; zero is "0", never "-0".
  std::string ToString() const;

  friend bool operator==(const BigInteger&, const BigInteger&) = default;

 private:
  bool negative_ = false;
  std::string digits_ = "0";
};
