#include "contentc/validate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "content/string_utility.h"
#include "contentc/content_error.h"
#include "contentc/template_json.h"
#include "engine/animation/animator_controller.h"

namespace contentc {
namespace {

[[noreturn]] void Fail(const AuthoredTables& tables, const std::string& table, const std::string& row,
                       const std::string& what) {
  throw ContentError(tables.files.at(table) + ": " + row + ": " + what);
}

std::string RowOf(const std::string& column, const nlohmann::json& id) {
  return "row with " + column + " " + id.dump();
}

// The comma-separated parts of a cell, empty ones included.
std::vector<std::string> SplitList(const std::string& text) {
  const auto parts = StringUtility::Split(text, ',');
  return {parts.begin(), parts.end()};
}

// -1 for an entry that is not a whole number.
std::vector<int> SplitIds(const std::string& text) {
  std::vector<int> ids;
  for (const std::string& part : SplitList(text)) {
    size_t used = 0;
    int value = -1;
    try {
      value = std::stoi(part, &used);
    } catch (const std::exception&) {
      used = std::string::npos;
    }
    ids.push_back(used == part.size() ? value : -1);
  }
  return ids;
}

void ValidateAsset(const std::string& owner, const std::string& path, const ContentSet& content) {
  const bool found = path.rfind("Assets/AssetsPackage/", 0) == 0 ? content.indata.count(path) > 0
                                                                 : content.bundled.count(path) > 0;
  if (!found) throw ContentError(owner + ": names \"" + path + "\", which is not part of the content");
}

// Every string of a template that looks like an asset path.
void CollectPaths(const nlohmann::json& node, std::vector<std::string>& paths) {
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text.rfind("Assets/", 0) == 0) paths.push_back(text);
  } else if (node.is_structured()) {
    for (const auto& child : node) CollectPaths(child, paths);
  }
}

constexpr const char* kIndata = "Assets/AssetsPackage/";

// The nodes of a hero model that the fight reaches for, with the component
// each must carry (none: the node alone).
constexpr std::pair<const char*, const char*> kModelNodes[] = {
    {"", "Animator"},
    {"model/body", "SpriteRenderer"},
    {"Canvas", "Canvas"},
    {"Canvas/life", nullptr},
    {"Canvas/life/bg", "Image"},
    {"Canvas/life/bg/lifebgRed", nullptr},
    {"Canvas/life/bg/lifebgBlue", nullptr},
    {"Canvas/life/blueLife", "Image"},
    {"Canvas/life/redLife", "Image"},
    {"beatPos", nullptr},
};
constexpr const char* kWeaponPath =
    "model/shooter_Reference/shooter_Hips/shooter_Spine/shooter_Spine1/shooter_Spine2/"
    "shooter_RightShoulder/shooter_RightArm/shooter_RightForeArm/shooter_RightHand/Weapons";
constexpr const char* kTriggers[] = {"idle", "move", "attack", "die", "win", "jump"};
constexpr const char* kAttackEvents[] = {"AttackEvent", "AttackAnimationOver"};

using RowFail = std::function<void(const std::string&)>;

std::optional<engine::Vector3> ParseVector(const std::string& text) {
  const std::vector<std::string> parts = SplitList(text);
  if (parts.size() != 3) return std::nullopt;
  float v[3];
  for (size_t i = 0; i < 3; ++i) {
    size_t used = 0;
    try {
      v[i] = std::stof(parts[i], &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (used != parts[i].size()) return std::nullopt;
  }
  return engine::Vector3{v[0], v[1], v[2]};
}

// The muzzle a ranged row names in bulletPosition is where its model's
// weapon is, so the two never drift apart.
void ValidateMuzzle(const RoleData& role, const nlohmann::json& model, const RowFail& fail) {
  const std::optional<engine::Vector3> named = ParseVector(role.bulletPosition);
  if (!named) fail("bulletPosition \"" + role.bulletPosition + "\" is not a vector x,y,z");
  const engine::Vector3 weapon = PlaceOf(model, kWeaponPath);
  const engine::Vector3 d{named->x - weapon.x, named->y - weapon.y, named->z - weapon.z};
  if (std::abs(d.x) > 0.01f || std::abs(d.y) > 0.01f || std::abs(d.z) > 0.01f) {
    char where[96];
    std::snprintf(where, sizeof where, "%g,%g,%g", weapon.x, weapon.y, weapon.z);
    fail("bulletPosition \"" + role.bulletPosition + "\" is not where the model's weapon is (" + where + ")");
  }
}

// The line's controller: clips that move a node of the model, never the
// hero the fight places, every trigger, "die" from every state, a "move"
// state, and an attack clip with both events lasting 1 / attackFactor.
void ValidateController(const RoleData& role, const std::string& path, const nlohmann::json& model,
                        const ContentSet& content, const RowFail& fail) {
  auto asset = content.indata.find(path);
  if (asset == content.indata.end() || asset->second.typeName != "AnimatorController")
    fail("its model's controller \"" + path + "\" is not part of the content");
  std::shared_ptr<engine::AnimatorController> controller;
  try {
    controller = engine::AnimatorController::Parse(path, asset->second.bytes);
  } catch (const std::exception& e) {
    fail(e.what());
  }
  const std::string named = "controller \"" + path + "\" ";
  if (controller->target().empty()) fail(named + "moves the hero itself, not a node of its model");
  if (!FindNode(model, controller->target()))
    fail(named + "moves \"" + controller->target() + "\", which model \"" + role.model + "\" lacks");
  for (const char* trigger : kTriggers)
    if (!controller->HasTrigger(trigger)) fail(named + "has no trigger \"" + trigger + "\"");
  if (controller->FindState("move") < 0) fail(named + "has no state \"move\"");
  const int die = controller->TransitionTarget("die", controller->defaultState());
  if (die < 0) fail(named + "reaches no \"die\" from its default state");
  for (int state = 0; state < static_cast<int>(controller->states().size()); ++state)
    if (state != die && controller->TransitionTarget("die", state) != die)
      fail(named + "cannot reach \"die\" from state \"" + controller->state(state).name + "\"");
  const int attackIndex = controller->TransitionTarget("attack", controller->defaultState());
  if (attackIndex < 0) fail(named + "reaches no attack from its default state");
  const engine::AnimatorState& attack = controller->state(attackIndex);
  for (const char* event : kAttackEvents)
    if (std::none_of(attack.events.begin(), attack.events.end(),
                     [&](const engine::ClipEvent& e) { return e.function == event; }))
      fail(named + "state \"" + attack.name + "\" has no event \"" + event + "\"");
  if (role.attackFactor <= 0 || std::abs(attack.length * role.attackFactor - 1) > 1e-3) {
    char lengths[96];
    std::snprintf(lengths, sizeof lengths, "lasts %g s, but attackFactor %g needs %g s", attack.length,
                  role.attackFactor, role.attackFactor > 0 ? 1 / role.attackFactor : 0.0);
    fail(named + "state \"" + attack.name + "\" " + lengths);
  }
}

void ValidateModel(const RoleData& role, const ContentSet& content, const RowFail& fail) {
  const std::string path = kIndata + role.model;
  auto asset = content.indata.find(path);
  if (asset == content.indata.end() || asset->second.typeName != "Template")
    fail("model \"" + role.model + "\" is not a template of the content");
  const nlohmann::json model = nlohmann::json::parse(asset->second.bytes);
  const std::string named = "model \"" + role.model + "\" ";
  auto require = [&](const std::string& nodePath, const char* component) {
    const nlohmann::json* node = FindNode(model, nodePath);
    if (!node) fail(named + "has no node \"" + nodePath + "\"");
    if (component && !FindComponent(*node, component))
      fail(named + (nodePath.empty() ? "root" : "node \"" + nodePath + "\"") + " has no " + component);
  };
  for (const auto& [nodePath, component] : kModelNodes) require(nodePath, component);
  if (role.type == 2) {
    require(kWeaponPath, nullptr);
    if (role.bulletRes.empty()) fail("a ranged hero needs a bulletRes");
    require(role.bulletRes, nullptr);
    ValidateMuzzle(role, model, fail);
  }
  const nlohmann::json* animator = FindComponent(model, "Animator");
  if (!animator->contains("controller") || !(*animator)["controller"].is_string())
    fail(named + "root Animator names no controller");
  ValidateController(role, (*animator)["controller"], model, content, fail);
}

}  // namespace

std::string MergeKey(int first, int second) {
  return std::to_string(std::min(first, second)) + std::to_string(std::max(first, second));
}

void ValidateAnimals(const AuthoredTables& tables) {
  const auto& animals = tables.sheets.at("OriginalAnimal")["items"];
  std::map<int, int> groupOf;
  size_t digits = 0;
  for (const auto& animal : animals) {
    const int id = animal["id"];
    const std::string row = RowOf("id", id);
    if (id <= 0) Fail(tables, "OriginalAnimal", row, "animal ids must be positive");
    if (digits == 0) digits = std::to_string(id).size();
    if (std::to_string(id).size() != digits)
      Fail(tables, "OriginalAnimal", row, "every animal id must have " + std::to_string(digits) + " digits");
    groupOf[id] = animal["AnimalGroup"];
  }
  std::map<int, int> groupSizes;
  for (const auto& [id, group] : groupOf) ++groupSizes[group];
  for (const auto& [group, size] : groupSizes)
    if (size < 2)
      Fail(tables, "OriginalAnimal", "AnimalGroup " + std::to_string(group), "a group needs two animals");

  std::set<std::string> keys;
  const size_t half = digits;
  for (const auto& mix : tables.sheets.at("MixAnimal")["items"]) {
    const std::string key = mix["id"];
    const std::string row = RowOf("id", key);
    const bool allDigits = !key.empty() && std::all_of(key.begin(), key.end(), ::isdigit);
    if (!allDigits || key.size() != 2 * half) Fail(tables, "MixAnimal", row, "a key is two animal ids");
    const int first = std::stoi(key.substr(0, half)), second = std::stoi(key.substr(half));
    if (!groupOf.count(first) || !groupOf.count(second))
      Fail(tables, "MixAnimal", row, "names an animal that is not in OriginalAnimal");
    if (first >= second) Fail(tables, "MixAnimal", row, "the smaller id comes first, and the two differ");
    if (groupOf[first] != groupOf[second])
      Fail(tables, "MixAnimal", row, "the two animals are of different groups");
    const int star = mix["Star"];
    if (star < 1 || star > 8) Fail(tables, "MixAnimal", row, "Star must be 1 to 8");
    // The result panel shows the rarity text of the term "<Star + 10999>".
    if (!tables.localization.is_null() &&
        !tables.localization["terms"].contains(std::to_string(star + 10999)))
      Fail(tables, "MixAnimal", row,
           "no Localization term " + std::to_string(star + 10999) + " for its stars");
    keys.insert(key);
  }
  for (const auto& [a, groupA] : groupOf)
    for (const auto& [b, groupB] : groupOf)
      if (a < b && groupA == groupB && !keys.count(MergeKey(a, b)))
        Fail(tables, "MixAnimal", "key " + MergeKey(a, b), "no row for this same-group pair");
}

void ValidateHeroes(const AuthoredTables& tables, const ContentSet& content,
                    const std::vector<std::string>& resourceSounds) {
  std::map<int, const RoleData*> byId;
  for (const auto& role : tables.roles) byId[role.ID] = &role;
  std::set<int> texts;
  for (const auto& text : tables.languages) texts.insert(text.ID);
  const std::string file = tables.files.at("RoleData");
  for (const auto& role : tables.roles) {
    const std::string row = RowOf("ID", role.ID);
    auto fail = [&](const std::string& what) { Fail(tables, "RoleData", row, what); };
    if (role.upgradeId != 0) {
      auto next = byId.find(role.upgradeId);
      if (next == byId.end()) fail("upgradeId " + std::to_string(role.upgradeId) + " is not a hero");
      if (next->second->lowerId != role.ID || next->second->type != role.type ||
          next->second->level != role.level + 1)
        fail("upgradeId " + std::to_string(role.upgradeId) + " is not the next level of this line");
    }
    if (role.lowerId != 0 && (!byId.count(role.lowerId) || byId[role.lowerId]->upgradeId != role.ID))
      fail("lowerId " + std::to_string(role.lowerId) + " does not upgrade to this hero");
    if (!texts.count(role.roleName))
      fail("roleName " + std::to_string(role.roleName) + " is not in Language");
    if (role.type == 2 && role.bulletFlySpeed <= 0) fail("a ranged hero's bulletFlySpeed must be positive");
    if (role.attackDistance <= 0 || role.speed <= 0) fail("attackDistance and speed must be positive");
    for (const auto* icon : {&role.icon, &role.iconoff, &role.buyIcon})
      ValidateAsset(file + ": " + row, "Assets/AssetsPackage/" + *icon, content);
    for (const auto* sound : {&role.attackSound, &role.dieSound})
      if (std::find(resourceSounds.begin(), resourceSounds.end(), *sound) == resourceSounds.end())
        fail("sound \"" + *sound + "\" has no recipe");
    ValidateModel(role, content, fail);
  }
}

void ValidateStages(const AuthoredTables& tables, const ContentSet& content) {
  std::set<int> heroes;
  for (const auto& role : tables.roles) heroes.insert(role.ID);
  constexpr int kCells = 15;  // numbered 1 to 15
  int expectedId = 1;
  for (const auto& stage : tables.stages) {
    const std::string row = RowOf("ID", stage.ID);
    auto fail = [&](const std::string& what) { Fail(tables, "StageData", row, what); };
    if (stage.ID != expectedId++) fail("stages are numbered 1, 2, 3, ... without gaps");
    const auto ids = SplitIds(stage.roleIds), cells = SplitIds(stage.cellIndex);
    if (stage.roleIds.empty() || ids.size() != cells.size())
      fail("roleIds and cellIndex must list the same number of entries");
    std::set<int> used;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (!heroes.count(ids[i])) fail("roleIds entry " + std::to_string(i + 1) + " is not a hero");
      if (cells[i] < 1 || cells[i] > kCells)
        fail("cellIndex entry " + std::to_string(i + 1) + " is not a cell");
      if (!used.insert(cells[i]).second) fail("cell " + std::to_string(cells[i]) + " is used twice");
    }
    if (stage.hpCoefficient <= 0) fail("hpCoefficient must be positive");
    auto scene = content.indata.find(kIndata + stage.scene);
    if (scene == content.indata.end() || scene->second.typeName != "Template")
      fail("scene \"" + stage.scene + "\" names no template in the content");
  }
}

void ValidateReferences(const ContentSet& content) {
  auto check = [&](const std::map<std::string, PackedAsset>& assets) {
    for (const auto& [url, asset] : assets) {
      if (asset.typeName != "Template") continue;
      std::vector<std::string> paths;
      CollectPaths(nlohmann::json::parse(asset.bytes), paths);
      for (const auto& path : paths) ValidateAsset(url, path, content);
    }
  };
  check(content.bundled);
  check(content.indata);
  for (const auto& [url, asset] : content.bundled) {
    bool placed = false;
    for (const auto& [prefix, bundle] : content.bundleOfPrefix) placed = placed || url.rfind(prefix, 0) == 0;
    if (!placed) throw ContentError(url + ": no content bundle takes this path (assets/bundles.tsv)");
  }
}

}  // namespace contentc
