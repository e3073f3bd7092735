#include "contentc/template_json.h"

#include <vector>

namespace contentc {
namespace {

// The nodes from `node`'s child to the end of the path, in order; empty
// when one is missing.
template <class Json>
std::vector<Json*> Chain(Json& node, std::string_view path) {
  std::vector<Json*> chain;
  Json* at = &node;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    Json* next = nullptr;
    if (at->is_object() && at->contains("children") && (*at)["children"].is_array())
      for (auto& child : (*at)["children"])
        if (child.is_object() && child.value("name", "") == name) {
          next = &child;
          break;
        }
    if (!next) return {};
    chain.push_back(at = next);
  }
  return chain;
}

engine::Vector3 Vector(const nlohmann::json& node, const char* key, engine::Vector3 otherwise) {
  const auto it = node.find(key);
  if (it == node.end() || !it->is_array() || it->size() != 3) return otherwise;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

}  // namespace

const nlohmann::json* FindNode(const nlohmann::json& node, std::string_view path) {
  if (path.empty()) return &node;
  auto chain = Chain(node, path);
  return chain.empty() ? nullptr : chain.back();
}

nlohmann::json* FindNode(nlohmann::json& node, std::string_view path) {
  if (path.empty()) return &node;
  auto chain = Chain(node, path);
  return chain.empty() ? nullptr : chain.back();
}

const nlohmann::json* FindComponent(const nlohmann::json& node, std::string_view type) {
  if (!node.contains("components")) return nullptr;
  for (const auto& component : node["components"])
    if (component.value("type", "") == type) return &component;
  return nullptr;
}

engine::Vector3 PlaceOf(const nlohmann::json& node, std::string_view path) {
  const auto chain = Chain(node, path);
  engine::Vector3 p{};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const nlohmann::json& n = **it;
    const engine::Vector3 scaled = engine::Vector3::Scale(Vector(n, "scale", engine::Vector3::One()), p);
    p = Vector(n, "position", {}) + engine::Quaternion::Euler(Vector(n, "rotation", {})).Rotate(scaled);
  }
  return p;
}

}  // namespace contentc
