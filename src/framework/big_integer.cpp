/*
 * Converts integers to and from a sign flag and decimal digits. Both ways of building one keep a
 * single form per value, without leading zeros or a negative zero, and the defaulted equality
 * relies on that.
 */
#include "framework/big_integer.h"

#include <algorithm>

BigInteger::BigInteger(long long value) {
  // Through unsigned, so the most negative value has a magnitude too.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  negative_ = value < 0;
  digits_ = std::to_string(magnitude);
}

std::optional<BigInteger> BigInteger::Parse(std::string_view text) {
  BigInteger out;
  if (!text.empty() && text.front() == '-') {
    out.negative_ = true;
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // Leaves at least one digit: "007" starts at index 2, and "000" finds no other digit, so the
  // minimum picks index 2 and "0" remains.
  const size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
  out.digits_ = std::string(text.substr(first));
  if (out.digits_ == "0") out.negative_ = false;
  return out;
}

std::string BigInteger::ToString() const { return negative_ ? "-" + digits_ : digits_; }
