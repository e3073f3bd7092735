/*
 * Converts a LocalData to and from nine fixed bytes and a JSON object. The two decoders reject bad
 * input differently: FromBytes returns nothing, FromJson throws.
 */
#include "content/local_data.h"

#include <stdexcept>

#include "engine/store_file.h"

namespace {

constexpr std::string_view kMagic = "LDAT";
constexpr char kVersion = 1;
constexpr size_t kSize = kMagic.size() + 1 + 4;

}  // namespace

std::string LocalData::ToBytes() const {
  std::string bytes(kMagic);
  bytes += kVersion;
  const auto id = static_cast<uint32_t>(SaveNameID);
  // Lowest byte first: 258 (0x0102) is written as 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((id >> shift) & 0xff);
  return bytes;
}

std::optional<LocalData> LocalData::FromBytes(std::string_view bytes) {
  // The exact size is tested first, so the indexing below stays in range.
  if (bytes.size() != kSize || !bytes.starts_with(kMagic) || bytes[kMagic.size()] != kVersion)
    return std::nullopt;
  uint32_t id = 0;
  // Going through unsigned char stops a byte such as 0xff from sign-extending over the higher
  // bits.
  for (size_t i = 0; i < 4; ++i)
    id |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[kMagic.size() + 1 + i])) << (8 * i);
  LocalData data;
  data.SaveNameID = static_cast<int32_t>(id);
  return data;
}

nlohmann::json LocalData::ToJson() const { return {{"SaveNameID", SaveNameID}}; }

LocalData LocalData::FromJson(const nlohmann::json& json) {
  // The key is tested before indexing, because operator[] on a const json needs it to exist.
  const std::optional<int32_t> id = json.is_object() && json.contains("SaveNameID")
                                        ? engine::DecodeStoreInt(json["SaveNameID"])
                                        : std::nullopt;
  if (!id) throw std::invalid_argument("not a LocalData object");
  LocalData data;
  data.SaveNameID = *id;
  return data;
}
