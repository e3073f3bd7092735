#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Builds a bundle container (layout in bundle.h) from assets given as bytes;
// used by the tests and the content compiler.
class BundleWriter {
 public:
  // Throws std::invalid_argument for an empty or repeated name, or a name or
  // type name longer than the format allows.
  void Add(std::string name, std::string typeName, std::string bytes);

  std::string ToBytes() const;
  // Writes atomically; on failure returns false and says why in error.
  bool WriteFile(const std::string& path, std::string& error) const;

 private:
  struct Item {
    std::string name;
    std::string typeName;
    std::string bytes;
  };
  std::vector<Item> items_;
};

}  // namespace engine
