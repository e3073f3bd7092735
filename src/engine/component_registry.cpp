#include "engine/component_registry.h"

#include <array>
#include <limits>

#include "engine/resources.h"

namespace engine {
namespace {

using nlohmann::json;

struct Registry {
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
  std::map<std::type_index, ComponentType*> byType;
  ComponentRegistry::AssetLoader assetLoader;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

float ReadNumber(const json& j, const char* expected) {
  if (!j.is_number()) throw FieldError(std::string("expected ") + expected);
  return j.get<float>();
}

template <size_t N>
std::array<float, N> ReadFloats(const json& j, const char* expected) {
  if (!j.is_array() || j.size() != N) throw FieldError(std::string("expected ") + expected);
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = ReadNumber(j[i], expected);
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ReadJson(const json& j, bool& out) {
  if (!j.is_boolean()) throw FieldError("expected true or false");
  out = j.get<bool>();
}

void ReadJson(const json& j, int& out) {
  if (!j.is_number_integer()) throw FieldError("expected an integer");
  constexpr int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                     : j.get<int64_t>() >= kMin && j.get<int64_t>() <= kMax;
  if (!fits) throw FieldError("integer out of range");
  out = j.get<int>();
}

void ReadJson(const json& j, float& out) { out = ReadNumber(j, "a number"); }

void ReadJson(const json& j, std::string& out) {
  if (!j.is_string()) throw FieldError("expected a string");
  out = j.get<std::string>();
}

void ReadJson(const json& j, Vector2& out) {
  auto v = ReadFloats<2>(j, "[x, y]");
  out = {v[0], v[1]};
}

void ReadJson(const json& j, Vector3& out) {
  auto v = ReadFloats<3>(j, "[x, y, z]");
  out = {v[0], v[1], v[2]};
}

void ReadJson(const json& j, Color& out) {
  static constexpr const char* kExpected = "a colour: [r, g, b, a] in 0..1, \"#rrggbb\" or \"#rrggbbaa\"";
  auto bad = [] { return FieldError(std::string("expected ") + kExpected); };
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw bad();
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) throw bad();
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return;
  }
  auto v = ReadFloats<4>(j, kExpected);
  for (float f : v)
    if (f < 0 || f > 1) throw bad();
  out = {v[0], v[1], v[2], v[3]};
}

int ReadEnum(const json& j, std::span<const std::pair<std::string, int>> names) {
  auto known = [&] {
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + name;
    return list;
  };
  if (j.is_string()) {
    for (const auto& [name, value] : names)
      if (name == j.get_ref<const std::string&>()) return value;
    throw FieldError("unknown name '" + j.get<std::string>() + "' (one of " + known() + ")");
  }
  if (j.is_number_integer()) {
    for (const auto& [name, value] : names)
      if (value == j.get<int64_t>()) return value;
    throw FieldError("no value " + j.dump() + " (one of " + known() + ")");
  }
  throw FieldError("expected a name or number (one of " + known() + ")");
}

const FieldBinder* ComponentType::FindField(std::string_view field) const {
  auto it = fields_.find(field);
  return it == fields_.end() ? nullptr : &it->second;
}

bool ComponentType::AssignReference(Component& component, std::string_view field, GameObject* target) const {
  const FieldBinder* binder = FindField(field);
  if (!binder || !binder->assign) return false;
  binder->assign(component, target);
  return true;
}

ComponentType& ComponentRegistry::Entry(std::string name, const std::type_info& cls,
                                        std::function<Component*(GameObject&)> factory) {
  Registry& r = TheRegistry();
  std::type_index type(cls);
  auto byName = r.byName.find(name);
  auto byType = r.byType.find(type);
  if ((byName != r.byName.end() && byName->second->type() != type) ||
      (byType != r.byType.end() && byType->second->name() != name))
    throw std::logic_error("component registration '" + name + "' (" + ReadableTypeName(cls) +
                           ") clashes with an earlier one");
  ComponentType* entry;
  if (byName != r.byName.end()) {
    // Kept in place: loaded templates point at it.
    entry = byName->second.get();
    entry->fields_.clear();
  } else {
    auto made = std::make_unique<ComponentType>(name, type);
    entry = made.get();
    r.byName.emplace(std::move(name), std::move(made));
    r.byType.emplace(type, entry);
  }
  entry->factory_ = std::move(factory);
  return *entry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& byName = TheRegistry().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  auto& byType = TheRegistry().byType;
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

void ComponentRegistry::SetAssetLoader(AssetLoader loader) { TheRegistry().assetLoader = std::move(loader); }

std::shared_ptr<Asset> ComponentRegistry::LoadAsset(const std::string& path, std::type_index type) {
  const AssetLoader& loader = TheRegistry().assetLoader;
  return loader ? loader(path, type) : Resources::Load(path, type);
}

}  // namespace engine
