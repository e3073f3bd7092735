/*
 * Defines the row types of the config tables and, for each, the RowSchema that ties field names to
 * members. ReadRow, WriteRow and RowToJson walk kFields from first to last, so the order of that
 * list sets the byte layout and the JSON order. The type of a member picks its encoding: four
 * bytes for int32 and float, eight for double, one for bool, and a length prefix plus text for a
 * string. The file holds no field names or tags, so a missing, swapped or retyped entry shifts
 * everything read after it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "content/table_schema.h"

// The fight world's four config tables. Member order is the file order, so
// keep each struct and its field list in step.

// One text in several languages; the game shows SimplifiedChinese.
struct Language {
  // ReadRow returns this as the row's key. It looks for the exact name "ID" on an int32 member;
  // with another name or type the key would be 0.
  std::int32_t ID = 0;
  std::string SimplifiedChinese;
  std::string TraditionalChinese;
  std::string English;
  std::string Portuguese;
  std::string Indonesian;
  std::string Vietnamese;
  std::string Thai;
  std::string Spanish;
  std::string Japanese;
  std::string Arabic;
  std::string Russian;
  std::string German;
  std::string French;
  std::string Korean;
};

// The smallest record is 18 bytes: four for the ID and one zero length byte for each of the 14
// texts.
template <>
struct RowSchema<Language> {
  // Keep the count equal to the entries. Too small a count does not compile, but too large a one
  // does, and leaves nameless entries with a null member pointer that ReadRow would write through.
  static constexpr std::array<TableField<Language>, 15> kFields{{
      {"ID", &Language::ID},
      {"SimplifiedChinese", &Language::SimplifiedChinese},
      {"TraditionalChinese", &Language::TraditionalChinese},
      {"English", &Language::English},
      {"Portuguese", &Language::Portuguese},
      {"Indonesian", &Language::Indonesian},
      {"Vietnamese", &Language::Vietnamese},
      {"Thai", &Language::Thai},
      {"Spanish", &Language::Spanish},
      {"Japanese", &Language::Japanese},
      {"Arabic", &Language::Arabic},
      {"Russian", &Language::Russian},
      {"German", &Language::German},
      {"French", &Language::French},
      {"Korean", &Language::Korean},
  }};
};

// One hero of one level.
struct RoleData {
  std::int32_t ID = 0;
  std::int32_t level = 0;
  std::int32_t fight = 0;
  std::int32_t price = 0;
  std::int32_t type = 0;
  std::int32_t upgradeId = 0;
  std::int32_t lowerId = 0;
  // A number in the file, four bytes, despite its name; the row itself holds no name text.
  std::int32_t roleName = 0;
  double lifeValueShow = 0;
  double lifeValue = 0;
  double attackValueShow = 0;
  double attackValue = 0;
  // The figures a fight reads in every step, ahead of the texts.
  float attackDistance = 0;
  float speed = 0;
  float radius = 0;
  float bulletFlySpeed = 0;
  // A double among floats: it takes eight bytes in the file where its neighbours take four.
  double attackFactor = 0;
  bool card = false;
  std::string model;
  std::string icon;
  std::string iconoff;
  std::string buyIcon;
  std::string attackSound;
  std::string dieSound;
  std::string bulletRes;
  std::string bulletPosition;
};

template <>
struct RowSchema<RoleData> {
  // This order differs from the struct's and is the one that counts for the file: `card` sits
  // between buyIcon and attackSound, and bulletFlySpeed comes last. Members of the struct may be
  // moved freely, entries here may not. With empty texts a record is 97 bytes.
  static constexpr std::array<TableField<RoleData>, 26> kFields{{
      {"ID", &RoleData::ID},
      {"level", &RoleData::level},
      {"fight", &RoleData::fight},
      {"price", &RoleData::price},
      {"type", &RoleData::type},
      {"upgradeId", &RoleData::upgradeId},
      {"lowerId", &RoleData::lowerId},
      {"roleName", &RoleData::roleName},
      {"lifeValueShow", &RoleData::lifeValueShow},
      {"lifeValue", &RoleData::lifeValue},
      {"attackValueShow", &RoleData::attackValueShow},
      {"attackValue", &RoleData::attackValue},
      {"model", &RoleData::model},
      {"icon", &RoleData::icon},
      {"iconoff", &RoleData::iconoff},
      {"buyIcon", &RoleData::buyIcon},
      {"card", &RoleData::card},
      {"attackSound", &RoleData::attackSound},
      {"dieSound", &RoleData::dieSound},
      {"attackDistance", &RoleData::attackDistance},
      {"speed", &RoleData::speed},
      {"radius", &RoleData::radius},
      {"attackFactor", &RoleData::attackFactor},
      {"bulletRes", &RoleData::bulletRes},
      {"bulletPosition", &RoleData::bulletPosition},
      {"bulletFlySpeed", &RoleData::bulletFlySpeed},
  }};
};

// One stage; the player record's stage number is its ID.
struct StageData {
  std::int32_t ID = 0;
  // Stored and handed on as one text, like cellIndex; reading the row does not split or check it.
  std::string roleIds;
  std::string cellIndex;
  double bonus = 0;
  std::int32_t bonusBuff = 0;
  std::int32_t diamond = 0;
  double buyRate = 0;
  double buyCoefficient = 0;
  std::string scene;
  double hpCoefficient = 0;
  bool skip = false;
  bool startShow = false;
};

// With its three texts empty a record is 49 bytes: 12 for the int32 fields, 32 for the doubles, 3
// length bytes and 2 bools.
template <>
struct RowSchema<StageData> {
  static constexpr std::array<TableField<StageData>, 12> kFields{{
      {"ID", &StageData::ID},
      {"roleIds", &StageData::roleIds},
      {"cellIndex", &StageData::cellIndex},
      {"bonus", &StageData::bonus},
      {"bonusBuff", &StageData::bonusBuff},
      {"diamond", &StageData::diamond},
      {"buyRate", &StageData::buyRate},
      {"buyCoefficient", &StageData::buyCoefficient},
      {"scene", &StageData::scene},
      {"hpCoefficient", &StageData::hpCoefficient},
      {"skip", &StageData::skip},
      {"startShow", &StageData::startShow},
  }};
};

// One diamond pack of the shop page.
struct PayData {
  std::int32_t ID = 0;
  std::string packId;
  std::string packKey;
  std::string packIcon;
  std::int32_t diamond = 0;
  // Text here, whereas RoleData::price is an int32, so the two are encoded differently.
  std::string price;
  std::string specialOffer;
  std::int32_t firstMore = 0;
  // A bool of one byte, unlike the four-byte RoleData::type; any nonzero byte reads as true.
  bool type = false;
  std::string gift1;
  std::string iconFirst;
  std::string icon;
};

// A field added to PayData is neither read nor written until it is listed here as well.
template <>
struct RowSchema<PayData> {
  static constexpr std::array<TableField<PayData>, 12> kFields{{
      {"ID", &PayData::ID},
      {"packId", &PayData::packId},
      {"packKey", &PayData::packKey},
      {"packIcon", &PayData::packIcon},
      {"diamond", &PayData::diamond},
      {"price", &PayData::price},
      {"specialOffer", &PayData::specialOffer},
      {"firstMore", &PayData::firstMore},
      {"type", &PayData::type},
      {"gift1", &PayData::gift1},
      {"iconFirst", &PayData::iconFirst},
      {"icon", &PayData::icon},
  }};
};
