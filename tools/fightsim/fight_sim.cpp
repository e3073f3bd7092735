#include "fightsim/fight_sim.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "app/game_scenes.h"
#include "app/game_setup.h"
#include "content/game_const.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/store_medium.h"
#include "engine/template.h"
#include "engine/time.h"
#include "fight/battle_manager.h"
#include "fight/board_hero.h"
#include "fight/bullet.h"
#include "fight/role.h"
#include "fight/role_state.h"
#include "fight/role_state_machine.h"
#include "fight/start_scene.h"
#include "framework/game_utils.h"
#include "framework/ui_manager.h"
#include "host/scripted_host.h"

namespace fightsim {
namespace {

using nlohmann::json;

constexpr int32_t kStageId = 1;
constexpr const char* kBulletPath = "muzzle/bullet";

struct Placement {
  int32_t id;
  int32_t cell;
};

// The fight world's process-wide objects, fresh for one fight and gone after.
class World {
 public:
  explicit World(double dt) : dir_(MakeDataDir()), store_(std::make_shared<engine::MemoryStore>()) {
    engine::Engine::Options options;
    options.clock = std::make_unique<engine::VirtualClock>(dt);
    options.dataDir = dir_.string();
    // Nobody plays the simulator's record again: its saves stay in memory.
    options.store = store_;
    options.seed = 1;
    engine::Log::SetEchoToStderr(false);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    RegisterFightTypes();
    Forget();
  }
  // The whole game over the compiled content, with the scripted host.
  World(double dt, const std::string& contentDir) : World(dt) {
    engine_->App().SetContentPath(contentDir);
    engine::Resources::SetRoot(contentDir + "/resources");
    InstallGame(*engine_);
    host_ = host::InstallScriptedHost(*engine_);
  }
  ~World() {
    Forget();
    if (host_) engine::Resources::SetRoot("");
    host_.reset();
    engine_.reset();
    std::filesystem::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }
  engine::Engine& engine() { return *engine_; }
  const engine::MemoryStore& store() const { return *store_; }

 private:
  static void Forget() {
    BattleManager::SetInstance(nullptr);
    GameDataManager::SetInstance(nullptr);
    ResourceLoader::SetInstance(nullptr);
    UIManager::SetInstance(nullptr);
  }
  static std::filesystem::path MakeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fightsim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw ScenarioError("fightsim: no temporary data folder");
    return pattern;
  }

  std::filesystem::path dir_;
  std::shared_ptr<engine::MemoryStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<host::ScriptedHost> host_;
};

float Number(const json& hero, const char* key, float fallback) {
  const auto found = hero.find(key);
  if (found == hero.end()) return fallback;
  if (!found->is_number()) throw ScenarioError(std::string("fightsim: \"") + key + "\" is not a number");
  return found->get<float>();
}

json Point(const json& hero, const char* key) {
  const auto found = hero.find(key);
  if (found == hero.end()) return json::array({0, 0, 0});
  if (!found->is_array() || found->size() != 3)
    throw ScenarioError(std::string("fightsim: \"") + key + "\" is not [x, y, z]");
  return *found;
}

std::string Controller(float hit, float end) {
  json clip = {{"defaultState", "idle"},
               {"states",
                {{{"name", "idle"}, {"length", 1}, {"loop", true}},
                 {{"name", "move"}, {"length", 1}, {"loop", true}},
                 {{"name", "attack"},
                  {"length", end},
                  {"next", "idle"},
                  {"events",
                   {{{"time", hit}, {"function", "AttackEvent"}},
                    {{"time", end}, {"function", "AttackAnimationOver"}}}}},
                 {{"name", "die"}, {"length", 1}},
                 {{"name", "win"}, {"length", 1}, {"loop", true}}}},
               {"transitions", json::array()}};
  for (const char* trigger : {"idle", "move", "attack", "die", "win"})
    clip["transitions"].push_back({{"trigger", trigger}, {"to", trigger}});
  return clip.dump();
}

// The rows, models and clips of the scenario's heroes.
struct Heroes {
  std::map<int32_t, std::shared_ptr<engine::Template>> models;
  std::map<int32_t, std::shared_ptr<engine::AnimatorController>> clips;
};

Heroes ReadHeroes(const json& scenario) {
  Heroes heroes;
  GameDataManager& data = GameDataManager::Instance();
  const auto list = scenario.find("heroes");
  if (list == scenario.end() || !list->is_object())
    throw ScenarioError("fightsim: \"heroes\" must be an object");
  for (const auto& [key, hero] : list->items()) {
    RoleData row;
    try {
      row.ID = std::stoi(key);
    } catch (const std::exception&) {
      throw ScenarioError("fightsim: hero id \"" + key + "\" is not a number");
    }
    if (!hero.is_object()) throw ScenarioError("fightsim: hero " + key + " must be an object");
    row.type = static_cast<int32_t>(Number(hero, "type", 1));
    row.lifeValue = Number(hero, "lifeValue", 100);
    row.attackValue = Number(hero, "attackValue", 10);
    row.attackDistance = Number(hero, "attackDistance", 2.5f);
    row.speed = Number(hero, "speed", 2);
    row.radius = Number(hero, "radius", 0.5f);
    row.bulletFlySpeed = Number(hero, "bulletFlySpeed", 10);
    row.model = "fightsim/" + key;
    row.bulletRes = kBulletPath;
    const float hit = Number(hero, "attackHit", 0.3f), end = Number(hero, "attackEnd", 0.6f);
    if (!(hit >= 0 && end >= hit && end > 0))
      throw ScenarioError("fightsim: hero " + key + " needs 0 <= attackHit <= attackEnd, attackEnd > 0");
    if (row.bulletFlySpeed <= 0)
      throw ScenarioError("fightsim: hero " + key + " needs a bulletFlySpeed above 0");
    // The muzzle turns with the hero; the hit point does not.
    const json model = {{"name", key},
                        {"children",
                         {{{"name", "beatPos"}, {"position", Point(hero, "beatPos")}},
                          {{"name", "muzzle"},
                           {"position", Point(hero, "muzzle")},
                           {"children", {{{"name", "bullet"}, {"active", false}}}}}}}};
    heroes.models[row.ID] = engine::Template::Parse(row.model, model.dump());
    data.CacheModel(row.model, heroes.models[row.ID]);
    heroes.clips[row.ID] = engine::AnimatorController::Parse(row.model + ".controller", Controller(hit, end));
    data.roleTable[row.ID] = row;
  }
  return heroes;
}

std::vector<Placement> ReadSide(const json& scenario, const char* side, const Heroes& heroes) {
  const auto list = scenario.find(side);
  if (list == scenario.end() || !list->is_array())
    throw ScenarioError(std::string("fightsim: \"") + side + "\" must be a list");
  std::vector<Placement> placed;
  std::set<int32_t> used;
  for (const json& entry : *list) {
    if (!entry.is_object() || !entry.contains("id") || !entry.contains("cell") ||
        !entry["id"].is_number_integer() || !entry["cell"].is_number_integer())
      throw ScenarioError(std::string("fightsim: each of \"") + side + "\" needs an integer id and cell");
    const Placement p{entry["id"].get<int32_t>(), entry["cell"].get<int32_t>()};
    if (!heroes.models.contains(p.id)) throw ScenarioError("fightsim: unknown hero " + std::to_string(p.id));
    if (p.cell < 1 || p.cell > 15)
      throw ScenarioError("fightsim: cell " + std::to_string(p.cell) + " is outside 1-15");
    if (!used.insert(p.cell).second)
      throw ScenarioError(std::string("fightsim: ") + side + " cell " + std::to_string(p.cell) +
                          " is used twice");
    placed.push_back(p);
  }
  return placed;
}

void ReadStage(const json& scenario) {
  StageData stage;
  stage.ID = kStageId;
  stage.bonus = 100;
  stage.hpCoefficient = 1;
  if (const auto found = scenario.find("stage"); found != scenario.end()) {
    if (!found->is_object()) throw ScenarioError("fightsim: \"stage\" must be an object");
    stage.bonus = Number(*found, "bonus", 100);
    stage.hpCoefficient = Number(*found, "hpCoefficient", 1);
  }
  GameDataManager& data = GameDataManager::Instance();
  data.stageTable = {{kStageId, stage}};
  data.userData.stage = kStageId;
}

// As the board makes a hero: under "actorNode", named by side, type, id and cell.
void Spawn(const Placement& p, bool isEnemy, const Heroes& heroes, engine::GameObject* actors) {
  GameDataManager& data = GameDataManager::Instance();
  engine::GameObject* hero = heroes.models.at(p.id)->Instantiate(actors);
  hero->AddComponent<engine::Animator>()->SetController(heroes.clips.at(p.id));
  PlaceBoardHero(hero, data.roleTable.at(p.id), isEnemy, p.cell);
}

const char* StateName(const Role& role) {
  const RoleState* state = role.machine ? role.machine->currentState : nullptr;
  if (state == &FightState::Instance()) return "fight";
  if (state == &MoveState::Instance()) return "move";
  if (state == &DieState::Instance()) return "die";
  if (state == &WinState::Instance()) return "win";
  return "idle";
}

nlohmann::ordered_json Side(const std::vector<engine::Weak<Role>>& roles) {
  auto side = nlohmann::ordered_json::array();
  for (const engine::Weak<Role>& role : roles) {
    const engine::Vector3 at = role->gameObject()->localPosition();
    side.push_back({{"id", role->roleData.ID},
                    {"cell", role->brickIndex},
                    {"life", role->life},
                    {"x", at.x},
                    {"z", at.z},
                    {"state", StateName(*role)}});
  }
  return side;
}

// Steps the fight once a frame, as the main page does, counting the bullets
// that join the flight.
class Driver : public engine::Component {
 public:
  void Update() override { Step(); }

  void Step() {
    GameDataManager& data = GameDataManager::Instance();
    if (!data.inFight) return;
    BattleManager& battle = BattleManager::Instance();
    // Bullets leave the list only in the fight step and join at its end
    // only in the animators' step, so what it gained since is what was fired.
    fired += static_cast<int64_t>(battle.bullets.size() - afterStep_);
    battle.UpdateBattle(engine::Time::DeltaTime());
    ++steps;
    afterStep_ = battle.bullets.size();
  }

  int64_t fired = 0;
  int64_t steps = 0;

 private:
  size_t afterStep_ = 0;
};

// A frame of the parts the outcome depends on, in the frame's order: the
// clock, the fight step (an update), the animators, the destroys. A hero's
// clips move its model, which the rules never read but for the muzzle a
// shot leaves, and the animator poses the model before that event.
void FightFrame(engine::Engine& engine, Driver& driver) {
  engine.GetClock().BeginFrame();
  engine.TimeData().Advance(engine.GetClock().Now());
  driver.Step();
  engine::AnimatorSystem::StepUnseen();
  engine.GetWorld().FlushDestroys();
}

// Nobody hears, feels or sees a headless fight: its sounds and vibrations
// are off (as a player may set them) and its hits pop no money labels.
void LeaveOutEffects() {
  GameDataManager::SetSetting(SettingKind::Effect, 0);
  GameDataManager::SetSetting(SettingKind::Vibrate, 0);
  GameDataManager::Instance().attackLabelTemplate = nullptr;
}

// Fights the heroes on the board to the end, or for maxSteps steps.
nlohmann::ordered_json Fight(World& world, int32_t stage, int64_t maxSteps, Frames frames) {
  auto* driver = engine::GameObject::Create("fight driver")->AddComponent<Driver>();
  GameDataManager& data = GameDataManager::Instance();
  BattleManager& battle = BattleManager::Instance();
  if (frames == Frames::FightOnly) LeaveOutEffects();
  battle.StartBattle(stage);
  data.inFight = true;
  while (data.inFight && driver->steps < maxSteps) {
    if (frames == Frames::Full)
      world.engine().Frame();
    else
      FightFrame(world.engine(), *driver);
  }

  const bool ended = !data.inFight;
  const double lifeLeft = battle.enemyLifeTotal > 0 ? battle.enemyLife / battle.enemyLifeTotal : 0;
  using Out = nlohmann::ordered_json;
  return Out{{"win", ended ? Out(battle.enemyLife == 0) : Out(nullptr)},
             {"steps", ended ? Out(driver->steps) : Out(nullptr)},
             {"deamgePercent", 1 - static_cast<float>(lifeLeft)},
             {"earnedMoney", battle.earnedMoney},
             {"bulletsFired", driver->fired},
             {"own", Side(data.roles)},
             {"enemy", Side(data.enemyRoles)}};
}

std::map<int32_t, int32_t> ReadBoard(const std::string& board, const std::string& side) {
  std::map<int32_t, int32_t> cells;
  std::istringstream items(board);
  for (std::string item; std::getline(items, item, ',');) {
    int32_t cell = 0, id = 0;
    char colon = 0;
    std::istringstream parts(item);
    if (!(parts >> cell >> colon >> id) || colon != ':' || !parts.eof())
      throw ScenarioError("fightsim: board entry \"" + item + "\" is not CELL:ID");
    if (cell < 1 || cell > 15)
      throw ScenarioError("fightsim: cell " + std::to_string(cell) + " is outside 1-15");
    if (!cells.emplace(cell, id).second)
      throw ScenarioError("fightsim: " + side + " cell " + std::to_string(cell) + " is used twice");
  }
  if (cells.empty()) throw ScenarioError("fightsim: the board is empty");
  return cells;
}

using Cells = std::map<int32_t, int32_t>;

// Every hero must be on the board: the fight's own spawn would skip one
// without a row or model, and the fight would not be the one asked for.
void CheckHeroes(const Cells& cells) {
  GameDataManager& data = GameDataManager::Instance();
  for (const auto& [cell, id] : cells) {
    const RoleData* row = data.GetRoleData(id);
    if (!row) throw ScenarioError("fightsim: unknown hero " + std::to_string(id));
    if (!data.GetModel(row->model))
      throw ScenarioError("fightsim: hero " + std::to_string(id) + " has no model");
  }
}

// Puts the heroes on the board as the main page's rebuild does, with
// `enemy` in place of the stage's layout unless it is empty. The loading
// page is kept from moving on: the main page would drive the fight a
// second time.
void PlaceBoard(const Cells& enemy) {
  if (engine::GameObject* loading = engine::GameObject::FindInScenes("StartScene"))
    if (auto* page = loading->GetComponent<StartScene>()) page->loadFinished = true;
  GameDataManager& data = GameDataManager::Instance();
  Cells layout = enemy;
  if (layout.empty())
    if (const StageData* row = data.GetStageData(data.userData.stage)) layout = data.GetStageLayout(*row);
  CheckHeroes(data.userData.board);
  CheckHeroes(layout);
  RebuildBoardHeroes(BattleManager::Instance().actorNode.Get(), layout, data.userData.board);
}

}  // namespace

struct StageFight::Setup {
  explicit Setup(const std::string& contentDir) : world(1.0 / 45, contentDir) {}
  World world;
  int32_t stage = 0;
  bool fought = false;
};

StageFight::StageFight(int32_t stage, const std::string& board, const std::string& contentDir,
                       const std::string& enemyBoard) {
  const Cells cells = ReadBoard(board, "own");
  const Cells enemy = enemyBoard.empty() ? Cells{} : ReadBoard(enemyBoard, "enemy");
  if (stage < 1) throw ScenarioError("fightsim: stage " + std::to_string(stage) + " is below 1");
  setup_ = std::make_unique<Setup>(contentDir);
  setup_->stage = stage;
  engine::Engine& engine = setup_->world.engine();
  GameDataManager& data = GameDataManager::Instance();
  data.userData.stage = stage;
  data.userData.board = cells;
  engine.Scenes().LoadSceneNow(kStartSceneName);
  // The loading page reads the tables once the bundle is in.
  for (int frame = 0; frame < 45 && data.roleTable.empty(); ++frame) engine.Frame();
  if (data.roleTable.empty()) throw ScenarioError("fightsim: no tables in the content at " + contentDir);
  PlaceBoard(enemy);
  engine.Frame();
}

StageFight::~StageFight() = default;

std::string StageFight::SavedPreferences() const {
  const std::string* bytes = setup_->world.store().Held(setup_->world.engine().Prefs().Path());
  return bytes ? *bytes : "";
}

nlohmann::ordered_json StageFight::Run(Frames frames, int64_t maxSteps) {
  if (setup_->fought) throw std::logic_error("fightsim: a set-up fight runs once");
  setup_->fought = true;
  return Fight(setup_->world, setup_->stage, maxSteps, frames);
}

nlohmann::ordered_json RunStage(int32_t stage, const std::string& board, const std::string& contentDir,
                                Frames frames) {
  return StageFight(stage, board, contentDir).Run(frames);
}

nlohmann::ordered_json RunScenario(const json& scenario, Frames frames) {
  if (!scenario.is_object()) throw ScenarioError("fightsim: the scenario must be a JSON object");
  const float dt = Number(scenario, "dt", 1.0f / 45);
  const auto maxSteps = static_cast<int64_t>(Number(scenario, "maxSteps", StageFight::kMaxSteps));
  if (dt <= 0) throw ScenarioError("fightsim: \"dt\" must be above 0");
  World world(dt);
  ReadStage(scenario);
  const Heroes heroes = ReadHeroes(scenario);
  const std::vector<Placement> own = ReadSide(scenario, "own", heroes);
  const std::vector<Placement> enemy = ReadSide(scenario, "enemy", heroes);

  engine::GameObject* actors = engine::GameObject::Create("actorNode");
  for (const Placement& p : enemy) Spawn(p, true, heroes, actors);
  for (const Placement& p : own) Spawn(p, false, heroes, actors);
  return Fight(world, kStageId, maxSteps, frames);
}

nlohmann::ordered_json RunScenarioText(const std::string& text) {
  json scenario;
  try {
    scenario = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ScenarioError(std::string("fightsim: malformed JSON: ") + e.what());
  }
  return RunScenario(scenario);
}

}  // namespace fightsim
