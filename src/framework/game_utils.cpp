/*
 * Turns numbers into short texts and answers questions about the fight board and its heroes. The
 * number formatters scale and round a value, then pass it to DefaultText, which splits it into
 * significant digits and a decimal exponent and lays those out as fixed or scientific text. The
 * board helpers keep no state of their own: they read the game data, the scene and the roles on
 * each call. LoadStageScene and FaceTarget are the ones that change the scene.
 */
#include "framework/game_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "content/game_const.h"
#include "content/game_data_manager.h"
#include "content/resource_loader.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "fight/role.h"

namespace {

constexpr std::array<std::string_view, 15> kSuffixes = {"K",  "M",  "B",  "T",  "AA", "BB", "CC", "DD",
                                                        "EE", "FF", "GG", "HH", "II", "JJ", "KK"};
// Row r ends at 10^(7 + 3r), so the last of the 15 rows, "KK", ends at 10^49. Adding a suffix
// moves that end by three decades.
constexpr int kFirstSuffixDecade = 7;  // 10^7 is the first limit; each suffix covers three decades
constexpr int kSignificantDigits = 15;
constexpr float kDegreesPerRadian = 57.29578f;

// Halves go to the even neighbour in the default rounding mode.
double RoundEven(double value) { return std::nearbyint(value); }

// Digits as the round-trip of 15 significant digits gives them, trailing
// zeros dropped, and the decimal exponent of the first one.
struct Significand {
  std::string digits;
  int exponent = 0;
};

// Takes a finite, positive magnitude; for zero the trimming below would leave no digits at all.
// 1234.5 prints as "1.23450000000000e+03" and comes back as digits "12345" with exponent 3.
Significand SignificantDigits(double magnitude) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, magnitude);
  const std::string_view view(text);
  const size_t e = view.find('e');
  // Takes the digit before the point, skips the point, and takes the rest up to the 'e'; atoi then
  // reads the signed exponent after it.
  Significand out{std::string(1, view[0]) + std::string(view.substr(2, e - 2)), std::atoi(text + e + 1)};
  out.digits.erase(out.digits.find_last_not_of('0') + 1);
  return out;
}

// The exponent is padded to at least two digits: "15" with exponent 20 gives "1.5E+20".
std::string Scientific(const Significand& s) {
  std::string out(1, s.digits[0]);
  if (s.digits.size() > 1) out += "." + s.digits.substr(1);
  const int magnitude = std::abs(s.exponent);
  return out + (s.exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

// Places the point by exponent: "5" with -3 gives "0.005", "12" with 3 gives "1200", and "12345"
// with 2 gives "123.45".
std::string Fixed(const Significand& s) {
  if (s.exponent < 0) return "0." + std::string(size_t(-s.exponent - 1), '0') + s.digits;
  const size_t whole = size_t(s.exponent) + 1;
  if (s.digits.size() <= whole) return s.digits + std::string(whole - s.digits.size(), '0');
  return s.digits.substr(0, whole) + "." + s.digits.substr(whole);
}

// A double's default text on the platform the game was made for: 15
// significant digits, scientific from 10^15 on and below 10^-4 ("1E+49",
// "1E-05"), so sums like 0.1 + 0.2 read 0.3.
std::string DefaultText(double value) {
  // NaN, infinities and zero must leave before the digits are split, since they have no usable
  // digits or exponent. The sign is put back at the end because the split works on the absolute
  // value.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  const Significand s = SignificantDigits(std::fabs(value));
  const bool scientific = s.exponent >= kSignificantDigits || s.exponent < -4;
  return (value < 0 ? "-" : "") + (scientific ? Scientific(s) : Fixed(s));
}

}  // namespace

std::string GameUtils::FormatBigNumber(double value) {
  // Negative values of any size also take this branch and get no suffix. NaN fails every
  // comparison and reaches the last return.
  if (value < 1e4) return DefaultText(RoundEven(value));
  for (size_t row = 0; row < kSuffixes.size(); ++row) {
    const int decade = kFirstSuffixDecade + 3 * int(row);
    // Dividing by 10^(decade - 4) keeps a scaled value from 10 up to 10^4. 12345 falls in the
    // first row and is divided by 10^3, giving "12K"; 9999600 rounds up to "10000K" because the
    // row is chosen before rounding.
    if (value < std::pow(10.0, decade))
      return DefaultText(RoundEven(value / std::pow(10.0, decade - 4))) + std::string(kSuffixes[row]);
  }
  return DefaultText(value);
}

std::string GameUtils::FormatThousands(double value) {
  if (value < 1000) return DefaultText(value);
  // Halves follow the same even rule: 1500 and 2500 both give "2K".
  return DefaultText(RoundEven(value / 1000)) + "K";
}

int64_t GameUtils::GetUnixTime() {
  // Without a current engine the system clock answers, so this can be called before one exists.
  return engine::Engine::HasCurrent() ? engine::Engine::Get().UnixTime() : engine::Engine::SystemUnixTime();
}

engine::Vector2 GameUtils::GetCellPosition(bool isEnemy, int32_t cell) {
  return BoardCells::Position(isEnemy, cell);
}

// The new scenery is fetched first, so a stage without one keeps the old.
void GameUtils::LoadStageScene() {
  GameDataManager& data = GameDataManager::Instance();
  const StageData* row = data.GetStageData(data.userData.stage);
  if (!row) {
    engine::Log::Error("GameUtils.LoadStageScene: no StageData row for stage " +
                       std::to_string(data.userData.stage));
    return;
  }
  engine::GameObject* sceneNode = engine::GameObject::FindInScenes("SceneNode");
  if (!sceneNode) {
    engine::Log::Error("GameUtils.LoadStageScene: the scene has no \"SceneNode\"");
    return;
  }
  // All three lookups come before the first Destroy, so each early return leaves the scene as it
  // was.
  const auto scenery = ResourceLoader::Instance().GetAsset<engine::Template>(row->scene);
  if (!scenery) {
    engine::Log::Error("GameUtils.LoadStageScene: no scenery template " + row->scene +
                       " in the content bundle");
    return;
  }
  for (int i = 0; i < sceneNode->ChildCount(); ++i) engine::GameObject::Destroy(sceneNode->GetChild(i));
  scenery->Instantiate(sceneNode);
}

int32_t GameUtils::FindFreeCell() {
  const GameDataManager& data = GameDataManager::Instance();
  for (int32_t cell : GameConst::CellOrder)
    if (!data.GetRole(cell)) return cell;
  return 0;
}

float GameUtils::GetDistance(const Role& a, const Role& b) {
  // Local positions are relative to each parent, so the result is a true distance only while both
  // heroes' parents share one frame.
  const engine::Vector3 from = a.gameObject()->localPosition();
  const engine::Vector3 to = b.gameObject()->localPosition();
  return std::hypot(to.x - from.x, to.z - from.z);
}

float GameUtils::GetFacingAngle(const Role& hero, const Role& target) {
  const engine::Vector3 d = target.GetBeatPos() - hero.GetBeatPos();
  const float length = std::sqrt(d.x * d.x + d.z * d.z);
  // Coinciding hit points have no direction, and dividing by the length would give NaN.
  if (length < 1e-15f) return 0;
  // Rounding can push the ratio just past 1, where acos returns NaN, hence the clamp. acos gives
  // only 0 to 180 degrees, so the sign comes from d.x: a target straight towards -x gives 90,
  // returned as -90.
  const float angle = std::acos(std::clamp(d.z / length, -1.0f, 1.0f)) * kDegreesPerRadian;
  return d.x >= 0 ? angle : -angle;
}

float GameUtils::FaceTarget(Role& hero, const Role& target) {
  const float angle = GetFacingAngle(hero, target);
  // Any pitch or roll is reset to zero, and coinciding hit points turn the hero to 0 rather than
  // keeping its heading.
  hero.gameObject()->SetLocalEulerAngles({0, angle, 0});
  return angle;
}
