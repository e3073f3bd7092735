/*
 * Hashes the input in one OpenSSL call and throws when that fails.
 */
#include "services/md5_utils.h"

#include <openssl/evp.h>

#include <stdexcept>

std::string MD5Utils::GetMD5Hash(const std::string& input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_Digest(input.data(), input.size(), digest, &size, EVP_md5(), nullptr))
    throw std::runtime_error("MD5 is not available");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // High half first: a byte 0x3f gives 3 and 15, written "3f".
  for (unsigned int i = 0; i < size; ++i) hex += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
  return hex;
}
