/*
 * Builds one template per role: a copy of its line's JSON with the role's ID filled in and, if the
 * row asks for one, a bullet attached. ModelMaker keeps each line file after its first read, so
 * roles of one line share a single parse. AddHeroModels stores the dumped text in indata, where
 * CheckTemplates later parses it like an authored template.
 */
#include "contentc/hero_models.h"

#include <fstream>
#include <map>

#include "contentc/content_error.h"
#include "contentc/gather.h"
#include "contentc/template_json.h"

namespace contentc {
namespace fs = std::filesystem;
namespace {

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file.string() + ": malformed JSON: " + e.what());
  }
}

// Every "${ID}" in the texts of `node` replaced by `id`.
void Substitute(nlohmann::json& node, const std::string& id) {
  if (node.is_structured()) {
    for (auto& child : node) Substitute(child, id);
  } else if (node.is_string()) {
    std::string text = node;
    // The search resumes behind the inserted id, so inserted text is not scanned again. With id
    // "12", "Hero/${ID}_${ID}" is replaced at 5, resumes at 7, is replaced at 8 and ends as
    // "Hero/12_12". Object keys are left alone.
    for (size_t at = text.find("${ID}"); at != std::string::npos; at = text.find("${ID}", at + id.size()))
      text.replace(at, 5, id);
    node = text;
  }
}

const char* LineOf(int type) {
  switch (type) {
    case 1:
      return "melee";
    case 2:
      return "ranged";
    default:
      return nullptr;
  }
}

class ModelMaker {
 public:
  ModelMaker(const fs::path& folder, const AuthoredTables& tables)
      : folder_(folder), table_(tables.files.at("RoleData")), bullets_(ReadJson(folder / "bullets.json")) {}

  nlohmann::json Make(const RoleData& role) {
    const char* line = LineOf(role.type);
    if (!line) Fail(role, "type " + std::to_string(role.type) + " has no model line (1 melee, 2 ranged)");
    // This must be a copy: substituting in the cached line would leave the first role's ID in the
    // models of later ones.
    nlohmann::json model = Line(line);
    Substitute(model, std::to_string(role.ID));
    // Runs after Substitute, so bulletRes is matched against node names that already contain the
    // ID.
    if (!role.bulletRes.empty()) PlaceBullet(role, model);
    return model;
  }

 private:
  [[noreturn]] void Fail(const RoleData& role, const std::string& what) const {
    throw ContentError(table_ + ": row with ID " + std::to_string(role.ID) + ": " + what);
  }

  const nlohmann::json& Line(const std::string& name) {
    auto it = lines_.find(name);
    if (it == lines_.end()) it = lines_.emplace(name, ReadJson(folder_ / (name + ".json"))).first;
    return it->second;
  }

  void PlaceBullet(const RoleData& role, nlohmann::json& model) const {
    // "Body/Gun/Shot" splits into parent "Body/Gun" and bullet "Shot"; without a slash the parent
    // path is empty and the whole text is the bullet's name.
    const size_t slash = role.bulletRes.rfind('/');
    const std::string parentPath = slash == std::string::npos ? "" : role.bulletRes.substr(0, slash);
    const std::string name = role.bulletRes.substr(slash == std::string::npos ? 0 : slash + 1);
    nlohmann::json* parent = FindNode(model, parentPath);
    if (!parent)
      Fail(role, "bulletRes \"" + role.bulletRes + "\": the model has no node \"" + parentPath + "\"");
    // Must come before the lookup below: bullets_ is const here, and operator[] on const JSON is
    // undefined for a missing key.
    if (!bullets_.contains(name))
      Fail(role, "bulletRes \"" + role.bulletRes + "\": " + (folder_ / "bullets.json").string() +
                     " has no bullet \"" + name + "\"");
    nlohmann::json bullet = bullets_[name];
    bullet["name"] = name;
    bullet["active"] = false;  // a template: the hero fires copies of it
    (*parent)["children"].push_back(std::move(bullet));
  }

  fs::path folder_;
  std::string table_;
  nlohmann::json bullets_;
  std::map<std::string, nlohmann::json> lines_;
};

}  // namespace

void AddHeroModels(const fs::path& assets, const AuthoredTables& tables, ContentSet& content) {
  ModelMaker maker(assets / "models" / "Hero", tables);
  for (const RoleData& role : tables.roles) {
    // References are collected from the finished text, so they hold the real ID and whatever the
    // bullet names.
    const std::string bytes = maker.Make(role).dump(1);
    content.indata["Assets/AssetsPackage/" + role.model] =
        PackedAsset{"Template", bytes, TemplateReferences(bytes)};
  }
}

}  // namespace contentc
