#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A manifest fuzz input holds the three tables one after another, after two
// u16 little-endian lengths: the asset table's and the bundle table's. The
// dependency table is the rest. A length past the end stands for what is
// there, so every input splits.
struct ManifestInput {
  std::span<const std::uint8_t> assets;
  std::span<const std::uint8_t> bundles;
  std::span<const std::uint8_t> dependencies;
};

inline ManifestInput SplitManifestInput(std::span<const std::uint8_t> input) {
  auto take = [&input](std::size_t count) {
    const auto part = input.first(std::min(count, input.size()));
    input = input.subspan(part.size());
    return part;
  };
  auto length = [&take] {
    const auto bytes = take(2);
    std::size_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::size_t{bytes[i]} << (8 * i);
    return value;
  };
  const std::size_t assetLength = length();
  const std::size_t bundleLength = length();
  ManifestInput split;
  split.assets = take(assetLength);
  split.bundles = take(bundleLength);
  split.dependencies = input;
  return split;
}

// For seeds: tables shorter than 64 KiB.
inline std::string JoinManifestInput(std::string_view assets, std::string_view bundles,
                                     std::string_view dependencies) {
  std::string joined;
  for (const std::size_t length : {assets.size(), bundles.size()}) {
    joined.push_back(static_cast<char>(length & 0xFF));
    joined.push_back(static_cast<char>(length >> 8));
  }
  return joined.append(assets).append(bundles).append(dependencies);
}
