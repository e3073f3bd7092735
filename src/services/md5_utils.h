#pragma once

#include <string>

class MD5Utils {
 public:
  // The MD5 digest of the text's UTF-8 bytes, as 32 lower-case hex digits:
  // the same a server gets from the body it received.
  static std::string GetMD5Hash(const std::string& input);
};
