/*
 * Checks how hero models are made from role rows, and how the validator refuses content that a
 * fight could not use. Heroes builds a valid set of one melee and one ranged hero from the
 * authored assets; most refusal tests take a fresh set, break one thing and compare the whole
 * message. Models and controllers are edited as parsed JSON copies, so a change counts only once
 * SetModel or SetController has written it back. The authored files are read from the assets
 * folder, so an edit to them can make these tests fail.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>

#include <nlohmann/json.hpp>

#include "contentc/art/art.h"
#include "contentc/hero_models.h"
#include "contentc/template_json.h"
#include "contentc/validate.h"
#include "tools/content_error_of.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = fs::path(GAME_TESTS_DIR).parent_path() / "assets";
// The node of a ranged model that holds its bullets. Slashes separate the node names from the
// model's root down; a bullet's name is appended as one more part.
constexpr const char* kWeapon =
    "model/shooter_Reference/shooter_Hips/shooter_Spine/shooter_Spine1/shooter_Spine2/"
    "shooter_RightShoulder/shooter_RightArm/shooter_RightForeArm/shooter_RightHand/Weapons";
constexpr const char* kIcon = "Texture/icon.png";
constexpr const char* kSound = "Audio/hit.wav";

// A file that cannot be opened reads as an empty string. Both users pass the result to
// json::parse, which throws on empty text, so a missing asset still fails the test.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

json Controller(const std::string& line) {
  return json::parse(ReadFile(kAssets / "indata" / "Anim" / "Hero" / (line + ".controller")));
}

// Fills a row that passes validation, so that a test can break one field and be sure which one is
// refused.
RoleData Row(int id, int type) {
  RoleData role;
  role.ID = id;
  // 101 and 201 both give level 1; the hundreds digit matches the type.
  role.level = id % 100;
  role.type = type;
  // The ID of a language row, 1101 for hero 101. Heroes adds a Language under that ID for each
  // role.
  role.roleName = id + 1000;
  role.model = "Prefab/Hero/" + std::to_string(id) + ".prefab";
  role.icon = role.iconoff = role.buyIcon = kIcon;
  role.attackSound = role.dieSound = kSound;
  role.attackDistance = role.speed = 1;
  // An attack has to last 1 / attackFactor seconds: 1 s for melee and 1 / 0.8 = 1.25 s for ranged.
  // The authored controllers must keep to these lengths.
  role.attackFactor = type == 1 ? 1 : 0.8;
  if (type == 2) {
    role.bulletRes = std::string(kWeapon) + "/arrow";
    // Must equal the place of the weapon node in the ranged model; the validator compares the two.
    role.bulletPosition = "0.72,2.489,0";
    role.bulletFlySpeed = 20;
  }
  return role;
}

// A melee hero 101 and a ranged hero 201 whose models are made from the
// authored lines and whose controllers are the authored ones.
struct Heroes {
  contentc::AuthoredTables tables;
  contentc::ContentSet content;

  Heroes() {
    // The file name given here is what error messages begin with.
    tables.files = {{"RoleData", "RoleData.tsv"}};
    tables.roles = {Row(101, 1), Row(201, 2)};
    for (const RoleData& role : tables.roles) {
      Language name;
      name.ID = role.roleName;
      tables.languages.push_back(name);
    }
    // Icons are looked up in the content, so an entry must exist, though its bytes may be empty.
    // The sound has no entry and is handed to ValidateHeroes as a list instead.
    content.indata[std::string("Assets/AssetsPackage/") + kIcon] = {"Texture", "", {}};
    for (const char* line : {"melee", "ranged"}) SetController(line, Controller(line));
    // Builds the models from the rows as they are now. A row changed after this no longer fits its
    // model, which is what several refusal tests rely on.
    contentc::AddHeroModels(kAssets, tables, content);
  }

  void SetController(const std::string& line, const json& controller) {
    content.indata["Assets/AssetsPackage/Anim/Hero/" + line + ".controller"] = {
        "AnimatorController", controller.dump(), {}};
  }
  // Returns a parsed copy. at() throws when the model is not in the content.
  json Model(int id) { return json::parse(content.indata.at(ModelUrl(id)).bytes); }
  // Replaces the bytes alone; the list of dependencies stays as it was built.
  void SetModel(int id, const json& model) { content.indata.at(ModelUrl(id)).bytes = model.dump(); }
  std::string Validate() {
    return ContentErrorOf([&] { contentc::ValidateHeroes(tables, content, {kSound}); });
  }

 private:
  static std::string ModelUrl(int id) {
    return "Assets/AssetsPackage/Prefab/Hero/" + std::to_string(id) + ".prefab";
  }
};

// Removes the node at `path` from the model.
void EraseNode(json& model, const std::string& path) {
  // "model/body" splits into the parent "model" and the name "body". A path without a slash, such
  // as "beatPos", has the root as its parent.
  const size_t slash = path.rfind('/');
  // A failed ASSERT leaves this helper but not the test that called it.
  json* parent = contentc::FindNode(model, slash == std::string::npos ? "" : path.substr(0, slash));
  ASSERT_NE(parent, nullptr) << path;
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  auto& children = (*parent)["children"];
  for (auto it = children.begin(); it != children.end(); ++it)
    if ((*it)["name"] == name) {
      // Erasing invalidates the iterator, so the loop must end here. Just the first child of that
      // name goes.
      children.erase(it);
      return;
    }
  // Without this, a path that the model lacks would leave it whole, and the caller would fail
  // later with a less clear message.
  FAIL() << "no node " << path;
}

TEST(HeroModels, EveryRowGetsItsLinesModelWithItsPictureAndBullet) {
  Heroes heroes;
  EXPECT_EQ(heroes.Validate(), "");
  const json melee = heroes.Model(101);
  // The picture's name carries the row's ID, so heroes of the same line still get pictures of
  // their own.
  EXPECT_EQ((*contentc::FindComponent(*contentc::FindNode(melee, "model/body"), "SpriteRenderer"))["sprite"],
            "Assets/AssetsPackage/Texture/Hero/101_body.png");
  EXPECT_EQ(contentc::FindNode(melee, kWeapon), nullptr) << "a melee hero holds no bullets";

  const json ranged = heroes.Model(201);
  const json* bullet = contentc::FindNode(ranged, std::string(kWeapon) + "/arrow");
  ASSERT_NE(bullet, nullptr);
  // The bullet in the template is switched off.
  EXPECT_EQ((*bullet)["active"], false);
  EXPECT_EQ((*contentc::FindComponent(*bullet, "SpriteRenderer"))["sprite"],
            "Assets/AssetsPackage/Texture/Bullet/arrow.png");
  // What the model names, the content must carry in its load order.
  const auto& dependencies =
      heroes.content.indata.at("Assets/AssetsPackage/Prefab/Hero/201.prefab").dependencies;
  EXPECT_NE(
      std::find(dependencies.begin(), dependencies.end(), "Assets/AssetsPackage/Texture/Hero/201_body.png"),
      dependencies.end());
}

TEST(HeroModels, RowsThatCannotBeBuiltNameTheRow) {
  // Each change is made to an otherwise valid ranged row. bulletRes is split at its last slash:
  // the front part must be a node of the model and the last part a bullet listed in bullets.json.
  const std::pair<std::function<void(RoleData&)>, std::string> cases[] = {
      {[](RoleData& r) { r.type = 3; },
       "RoleData.tsv: row with ID 201: type 3 has no model line (1 melee, 2 ranged)"},
      {[](RoleData& r) { r.bulletRes = std::string(kWeapon) + "/pebble"; },
       "RoleData.tsv: row with ID 201: bulletRes \"" + std::string(kWeapon) + "/pebble\": " +
           (kAssets / "models" / "Hero" / "bullets.json").string() + " has no bullet \"pebble\""},
      {[](RoleData& r) { r.bulletRes = "model/hand/arrow"; },
       "RoleData.tsv: row with ID 201: bulletRes \"model/hand/arrow\": the model has no node \"model/hand\""},
  };
  for (const auto& [change, message] : cases) {
    // Set up by hand, because the constructor of Heroes builds its models at once and leaves no
    // room to break a row first.
    contentc::AuthoredTables tables;
    tables.files = {{"RoleData", "RoleData.tsv"}};
    tables.roles = {Row(201, 2)};
    change(tables.roles[0]);
    contentc::ContentSet content;
    EXPECT_EQ(ContentErrorOf([&] { contentc::AddHeroModels(kAssets, tables, content); }), message);
  }
}

TEST(ValidateHeroModels, RefusesAModelWithoutANodeTheFightNeeds) {
  // For 201 the whole "Canvas" goes, and the message must name it and not one of the nodes below
  // it.
  const std::pair<int, const char*> cases[] = {
      {101, "model/body"},
      {101, "Canvas/life/bg/lifebgRed"},
      {101, "Canvas/life/bg/lifebgBlue"},
      {101, "Canvas/life/blueLife"},
      {101, "Canvas/life/redLife"},
      {101, "beatPos"},
      {201, kWeapon},
      {201, "Canvas"},
  };
  for (const auto& [id, path] : cases) {
    Heroes heroes;
    json model = heroes.Model(id);
    EraseNode(model, path);
    heroes.SetModel(id, model);
    EXPECT_EQ(heroes.Validate(), "RoleData.tsv: row with ID " + std::to_string(id) +
                                     ": model \"Prefab/Hero/" + std::to_string(id) +
                                     ".prefab\" has no node \"" + path + "\"");
  }
}

TEST(ValidateHeroModels, RefusesMissingPartsBulletsAndAMisplacedMuzzle) {
  const std::string model = "RoleData.tsv: row with ID 201: model \"Prefab/Hero/201.prefab\" ";
  struct Case {
    std::function<void(Heroes&)> change;
    std::string message;
  };
  // roles[1] is the ranged row 201, the second one that Heroes adds. Changes to it come after the
  // models are built, so the table disagrees with a model that is itself intact.
  const Case cases[] = {
      {[](Heroes& h) {
         // Empties the node's components but keeps the node, so the error is about the missing
         // SpriteRenderer and not about a missing node.
         json m = h.Model(201);
         (*contentc::FindNode(m, "model/body"))["components"] = json::array();
         h.SetModel(201, m);
       },
       model + "node \"model/body\" has no SpriteRenderer"},
      {[](Heroes& h) {
         json m = h.Model(201);
         EraseNode(m, std::string(kWeapon) + "/arrow");
         h.SetModel(201, m);
       },
       model + "has no node \"" + kWeapon + "/arrow\""},
      {[](Heroes& h) { h.tables.roles[1].bulletRes.clear(); },
       "RoleData.tsv: row with ID 201: a ranged hero needs a bulletRes"},
      {[](Heroes& h) { h.tables.roles[1].bulletPosition = "0,1.4,0.6"; },
       "RoleData.tsv: row with ID 201: bulletPosition \"0,1.4,0.6\" is not where the model's weapon is "
       "(0.72,2.489,0)"},
      {[](Heroes& h) { h.tables.roles[1].bulletPosition = "0,1.4"; },
       "RoleData.tsv: row with ID 201: bulletPosition \"0,1.4\" is not a vector x,y,z"},
      {[](Heroes& h) { h.content.indata.erase("Assets/AssetsPackage/Prefab/Hero/101.prefab"); },
       "RoleData.tsv: row with ID 101: model \"Prefab/Hero/101.prefab\" is not a template of the content"},
  };
  for (const Case& c : cases) {
    Heroes heroes;
    c.change(heroes);
    EXPECT_EQ(heroes.Validate(), c.message);
  }
}

// The authored controller of a line with one change.
json Changed(const std::string& line, const std::function<void(json&)>& change) {
  // Parses the file anew for each case, so a change does not carry over to the next one.
  json controller = Controller(line);
  change(controller);
  return controller;
}

// Returns a reference into the controller, so callers edit it in place. It is good only until the
// list of states is changed; an unknown name throws.
json& State(json& controller, const std::string& name) {
  for (json& state : controller["states"])
    if (state["name"] == name) return state;
  throw std::runtime_error("no state " + name);
}

// Collects the transitions to keep in a new array, which avoids erasing from the list while
// walking through it.
void DropTransitions(json& controller, const std::function<bool(const json&)>& drop) {
  json kept = json::array();
  for (const json& t : controller["transitions"])
    if (!drop(t)) kept.push_back(t);
  controller["transitions"] = kept;
}

TEST(ValidateHeroModels, RefusesAControllerWithoutItsModelATriggerAnEventDeathOrTheRightAttackLength) {
  const std::string melee =
      "RoleData.tsv: row with ID 101: controller \"Assets/AssetsPackage/Anim/Hero/melee.controller\" ";
  const std::string ranged =
      "RoleData.tsv: row with ID 201: controller \"Assets/AssetsPackage/Anim/Hero/ranged.controller\" ";
  struct Case {
    std::string line;
    std::function<void(json&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"melee", [](json& c) { DropTransitions(c, [](const json& t) { return t["trigger"] == "jump"; }); },
       melee + "has no trigger \"jump\""},
      {"ranged", [](json& c) { DropTransitions(c, [](const json& t) { return t["trigger"] == "win"; }); },
       ranged + "has no trigger \"win\""},
      {"melee",
       [](json& c) {
         // Takes away just the way from "jump" to "die". The trigger still exists on other
         // transitions, so the check has to look at each state and not only at the trigger's name.
         DropTransitions(c, [](const json& t) { return t["trigger"] == "die" && t["from"] == "jump"; });
       },
       melee + "cannot reach \"die\" from state \"jump\""},
      {"melee", [](json& c) { State(c, "attack")["events"].erase(0); },
       melee + "state \"attack\" has no event \"AttackEvent\""},
      {"ranged", [](json& c) { State(c, "attack")["events"].erase(1); },
       ranged + "state \"attack\" has no event \"AttackAnimationOver\""},
      {"ranged",
       [](json& c) {
         json& attack = State(c, "attack");
         // Shortens the attack from the 1.25 s that a factor of 0.8 needs. The second event moves
         // to the new end and the curves go, so nothing lies beyond 1 s and the length itself is
         // what gets refused.
         attack["length"] = 1;
         attack["events"][1]["time"] = 1;
         attack["curves"] = json::object();
       },
       ranged + "state \"attack\" lasts 1 s, but attackFactor 0.8 needs 1.25 s"},
      {"melee",
       [](json& c) {
         State(c, "move")["name"] = "walk";
         // The transitions are renamed along with the state, so they still lead to existing states
         // and the missing "move" is the one thing wrong. value() gives "" where a transition
         // lacks that key.
         for (json& t : c["transitions"])
           for (const char* end : {"from", "to"})
             if (t.value(end, "") == "move") t[end] = "walk";
       },
       melee + "has no state \"move\""},
      {"melee", [](json& c) { c.erase("target"); }, melee + "moves the hero itself, not a node of its model"},
      {"ranged", [](json& c) { c["target"] = "body"; },
       ranged + "moves \"body\", which model \"Prefab/Hero/201.prefab\" lacks"},
  };
  for (const Case& c : cases) {
    Heroes heroes;
    // Overwrites the controller that Heroes stored under the same URL; the models stay valid.
    heroes.SetController(c.line, Changed(c.line, c.change));
    EXPECT_EQ(heroes.Validate(), c.message);
  }
}

TEST(HeroModels, TheRangedMuzzleIsWhereTheWeaponTipIsDrawn) {
  // Reads the authored line itself and not a model built for a row, since the weapon's place
  // belongs to the line.
  const json ranged = json::parse(ReadFile(kAssets / "models" / "Hero" / "ranged.json"));
  const engine::Vector3 muzzle = contentc::PlaceOf(ranged, kWeapon);
  // A billboard shows a height y at y * cos 50°.
  const float shown = muzzle.y * std::cos(50 * std::numbers::pi_v<float> / 180);
  // With the weapon at the place that Row gives, 0.72,2.489,0, the shown height is 2.489 * 0.643,
  // about 1.6. Moving the weapon in the model therefore means changing the drawing constants and
  // each ranged row's bulletPosition as well.
  EXPECT_NEAR(muzzle.x, contentc::art::kHeroMuzzleAcross, 0.01f);
  EXPECT_NEAR(shown, contentc::art::kHeroMuzzleUp, 0.01f);
  EXPECT_EQ(muzzle.z, 0) << "a depth offset would show at different heights for the two sides";
}

}  // namespace
