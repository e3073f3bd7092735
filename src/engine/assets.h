#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/type_name.h"

namespace engine {

// An asset that exists but cannot be read, or a lookup that is not unique.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of everything loaded from the content: held by shared_ptr, shared by
// every user of the same path.
class Asset {
 public:
  Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset();

  // What it was loaded by: a resources path without extension, or a bundle's
  // project path.
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  // The class name: "Template", "TextAsset", ...
  std::string TypeName() const;

 private:
  std::string path_;
};

// A file as it is: text or raw bytes.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& text() const { return bytes_; }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()};
  }

 private:
  std::string bytes_;
};

// A JSON document, parsed once at load.
class DataAsset : public Asset {
 public:
  explicit DataAsset(nlohmann::json data) : data_(std::move(data)) {}
  // Throws AssetError naming the path when the text is not JSON.
  static std::shared_ptr<DataAsset> Parse(const std::string& path, std::string_view text);
  const nlohmann::json& data() const { return data_; }

 private:
  nlohmann::json data_;
};

// How each asset type is made from a file's bytes. The text, data and
// template loaders are built in; the owners of textures, sprites, atlases,
// fonts and clips register theirs, with the file extensions they read.
class AssetLoaders {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, std::string bytes)>;
  struct Kind {
    std::type_index type;
    std::vector<std::string> extensions;  // with the dot: ".json"
    Loader load;
    std::string className;  // "Texture": how bundle indexes name the type
  };

  // Replaces an earlier registration of T.
  template <class T>
  static void Register(std::vector<std::string> extensions,
                       std::function<std::shared_ptr<T>(const std::string& path, std::string bytes)> load) {
    static_assert(std::is_base_of_v<Asset, T>);
    Add(Kind{typeid(T), std::move(extensions),
             [load = std::move(load)](const std::string& path, std::string bytes) -> std::shared_ptr<Asset> {
               return load(path, std::move(bytes));
             },
             ReadableTypeName(typeid(T))});
  }
  // Null when nothing loads that type.
  static const Kind* Find(std::type_index type);
  static const Kind* FindByClassName(std::string_view className);

 private:
  static void Add(Kind kind);
};

}  // namespace engine
