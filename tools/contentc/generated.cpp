// The pictures and sounds that contentc makes from recipes rather than
// taking from assets/ as they are.
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "contentc/art/art.h"
#include "contentc/content_error.h"
#include "contentc/gather.h"
#include "contentc/sound/sound.h"
#include "contentc/validate.h"

namespace contentc {
namespace fs = std::filesystem;
namespace {

constexpr const char* kItemFolder = "Assets/GameAssets/item/";
constexpr const char* kInterfaceFolder = "Assets/GameAssets/";
constexpr const char* kIndataFolder = "Assets/AssetsPackage/";
constexpr const char* kShopAtlas = "UIRes/BuyDiamond/buy_icon";

// Pictures to draw: where each goes and how to draw it. Drawing is most of
// the compiler's time, and the drawing library is safe on several threads.
class PictureJobs {
 public:
  void Add(std::map<std::string, PackedAsset>& into, std::string url, std::function<std::string()> draw) {
    jobs_.push_back({[&into, url](std::string png) {
                       into[url] = PackedAsset{"Texture", std::move(png), {}};
                     },
                     std::move(draw),
                     {}});
  }
  // A built-in resource: the picture's bytes alone.
  void Add(std::map<std::string, std::string>& into, std::string path, std::function<std::string()> draw) {
    jobs_.push_back({[&into, path](std::string png) { into[path] = std::move(png); }, std::move(draw), {}});
  }

  // Draws them all; the first error any drawing threw is rethrown.
  void Run() {
    std::atomic<size_t> next = 0;
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
      for (size_t i = next++; i < jobs_.size(); i = next++) {
        try {
          jobs_[i].png = jobs_[i].draw();
        } catch (...) {
          std::lock_guard lock(failureLock);
          if (!failure) failure = std::current_exception();
        }
      }
    };
    std::vector<std::thread> threads(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    for (auto& thread : threads) thread = std::thread(work);
    for (auto& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    for (auto& job : jobs_) job.keep(std::move(job.png));
    jobs_.clear();
  }

 private:
  struct Job {
    std::function<void(std::string)> keep;
    std::function<std::string()> draw;
    std::string png;
  };
  std::vector<Job> jobs_;
};

void AddAnimals(const fs::path& assets, const AuthoredTables& tables, ContentSet& content,
                PictureJobs& jobs) {
  const fs::path file = assets / "art" / "animals.tsv";
  std::map<int, art::AnimalLook> looks;
  for (auto& look : art::LoadAnimalLooks(file)) looks[std::stoi(look.id)] = std::move(look);
  for (const auto& animal : tables.sheets.at("OriginalAnimal")["items"]) {
    const int id = animal["id"];
    if (!looks.count(id)) throw ContentError(file.string() + ": no row for animal " + std::to_string(id));
    jobs.Add(content.bundled, kItemFolder + std::to_string(id) + ".png",
             [look = looks[id]] { return art::AnimalPicture(look); });
  }
  // The empty slot of the animal choice.
  jobs.Add(content.bundled, kItemFolder + std::string("guaiwu.png"), [] {
    return art::AnimalPicture({"guaiwu", "❓", 0xB8C4D6});
  });
  // A merge key is the smaller id's digits, then the larger's.
  const size_t digits = looks.empty() ? 0 : std::to_string(looks.begin()->first).size();
  for (const auto& mix : tables.sheets.at("MixAnimal")["items"]) {
    const std::string key = mix["id"];
    const int first = std::stoi(key.substr(0, digits)), second = std::stoi(key.substr(digits));
    jobs.Add(content.bundled, kItemFolder + key + ".png",
             [a = looks.at(first), b = looks.at(second)] { return art::HybridPicture(a, b); });
  }
}

std::string HeroBodyPath(int id) { return "Texture/Hero/" + std::to_string(id) + "_body.png"; }

void AddHeroes(const fs::path& assets, const AuthoredTables& tables, ContentSet& content, PictureJobs& jobs) {
  const fs::path file = assets / "art" / "heroes.tsv";
  std::map<int, art::HeroLook> looks;
  for (auto& look : art::LoadHeroLooks(file)) looks[look.id] = std::move(look);
  auto add = [&](const std::string& path, std::string (*draw)(const art::HeroLook&),
                 const art::HeroLook& look) {
    jobs.Add(content.indata, "Assets/AssetsPackage/" + path, [draw, look] { return draw(look); });
  };
  for (const auto& role : tables.roles) {
    auto look = looks.find(role.ID);
    if (look == looks.end())
      throw ContentError(file.string() + ": no row for hero " + std::to_string(role.ID));
    add(role.icon, art::HeroIcon, look->second);
    add(role.iconoff, art::HeroIconOff, look->second);
    add(role.buyIcon, art::HeroBuyIcon, look->second);
    add("Texture/Hero/" + std::to_string(role.ID) + "_portrait.png", art::HeroPortrait, look->second);
    add(HeroBodyPath(role.ID), art::HeroBody, look->second);
  }
  // The fight world's loading page shows the top hero of each line before
  // the content bundle is open, so those two are built-in pictures too.
  std::map<int, const RoleData*> best;
  for (const auto& role : tables.roles)
    if (!best[role.type] || role.level > best[role.type]->level) best[role.type] = &role;
  for (const auto& [type, role] : best)
    jobs.Add(content.resources, std::string("Fight/loading_") + (type == 1 ? "melee" : "ranged") + ".png",
             [look = looks.at(role->ID)] { return art::HeroPortrait(look); });
}

// The fight board's pictures are built-in resources; what the models,
// effects and sceneries draw goes with them into "indata".
void AddFightPictures(ContentSet& content, PictureJobs& jobs) {
  for (auto* set : {art::FightArt, art::RewardArt, art::GameOverArt})
    for (auto& recipe : set()) jobs.Add(content.resources, recipe.name + ".png", std::move(recipe.draw));
  for (auto* set : {art::ModelArt, art::SceneryArt})
    for (auto& recipe : set())
      jobs.Add(content.indata, kIndataFolder + recipe.name + ".png", std::move(recipe.draw));
}

// The shop's icons, as the built-in atlas the shop's cells read.
void AddShopAtlas(const AuthoredTables& tables, ContentSet& content) {
  art::ShopSheet sheet = art::ShopIconSheet(tables.packs);
  const std::string sheetPath = std::string(kShopAtlas) + "_sheet";
  content.resources[sheetPath + ".png"] = std::move(sheet.png);
  const nlohmann::json atlas = {{"texture", sheetPath}, {"sprites", std::move(sheet.sprites)}};
  content.resources[std::string(kShopAtlas) + ".spriteatlas"] = atlas.dump();
}

}  // namespace

void AddGeneratedArt(const fs::path& assets, const AuthoredTables& tables, ContentSet& content) {
  PictureJobs jobs;
  AddAnimals(assets, tables, content, jobs);
  AddHeroes(assets, tables, content, jobs);
  AddFightPictures(content, jobs);
  jobs.Run();
  AddShopAtlas(tables, content);
  for (auto* set : {art::InterfaceArt, art::ListPageArt, art::SettingArt, art::LifeBarArt})
    for (auto& picture : set()) {
      const std::string url = kInterfaceFolder + picture.name + ".png";
      content.bundled[url] = PackedAsset{"Texture", picture.png, {}};
      const engine::SpriteBorder& border = picture.border;
      if (border != engine::SpriteBorder{}) {
        // The sliced form of the picture: a template names "<name>.sprite".
        const nlohmann::json sliced = {{"texture", url},
                                       {"border", {border.left, border.bottom, border.right, border.top}}};
        content.bundled[kInterfaceFolder + picture.name + ".sprite"] =
            PackedAsset{"Sprite", sliced.dump(), {url}};
      }
      content.resources[picture.name + ".png"] = std::move(picture.png);
    }
}

std::vector<std::string> AddGeneratedSound(const fs::path& assets, ContentSet& content) {
  const fs::path recipes = assets / "sounds";
  std::vector<std::string> made;
  for (auto& sound : sound::SynthesizeAll(recipes)) {
    made.push_back(sound.path);
    content.resources[sound.path] = std::move(sound.wav);
  }
  for (const auto& needed : sound::RequiredSoundPaths())
    if (std::find(made.begin(), made.end(), needed) == made.end())
      throw ContentError(recipes.string() + ": no recipe for the sound \"" + needed + "\"");
  return made;
}

}  // namespace contentc
