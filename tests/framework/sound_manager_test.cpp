/*
 * Plays the game's sounds on a device that records each event in a journal, and checks that
 * journal and the captured log. A test writes clip files into its own resources folder, calls
 * AddToolkitItems, and plays afterwards. That order matters because a missing clip is reported
 * while the items are added, not when they are played. The journal keeps Play, Volume and Stop
 * entries in the order they happened, so several checks read it by position.
 */
#include "framework/sound_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contentc/sound/sound.h"
#include "engine/audio/audio_device.h"
#include "engine/log.h"
#include "engine_fixture.h"
#include "framework/sound_id.h"
#include "temp_resources.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::RecordingDevice;

// parent_path() drops the last path component, so a tests folder "/x/tests" gives
// "/x/assets/sounds". A trailing slash in the macro would leave the path inside the tests folder.
const fs::path kRecipesDir =
    fs::path(GAME_TESTS_DIR).parent_path() / "assets" / "sounds";

// The game's own "Sound/<name>" clips, synthesised from their recipes into a
// resources folder of the test's own.
class SoundManagerTest : public EngineTest {
 protected:
  // Drops the manager the test used, so the next test does not carry on with the same instance.
  ~SoundManagerTest() override { Singleton<SoundManager>::SetInstance(nullptr); }

  // Must return void, because ASSERT_TRUE leaves the function with a plain return. That return
  // ends this helper only: with a recipe missing, the test is marked failed, no clip is written
  // and the caller goes on.
  void WriteGameClip(const std::string& name) {
    // Synthesised once for the whole suite: the music takes a while.
    static std::map<std::string, std::string> synthesised;
    if (!synthesised.contains(name)) {
      std::ifstream recipe(kRecipesDir / "Sound" / (name + ".json"));
      ASSERT_TRUE(recipe) << name << " has no recipe";
      // The right side is evaluated before the map entry is made, so a recipe that fails to parse
      // throws without leaving an empty clip cached under its name.
      synthesised[name] = contentc::sound::SynthesizeWav(nlohmann::json::parse(recipe), name + ".json");
    }
    files_.Write("Sound/" + name + ".wav", synthesised[name]);
  }
  void WriteEveryGameClip() {
    for (SoundId id : kAllSoundIds) WriteGameClip(SoundName(id));
  }

  // Casting to a reference throws std::bad_cast if the engine runs on some other audio device, so
  // a wrong setup shows at once.
  RecordingDevice& Device() { return dynamic_cast<RecordingDevice&>(engine_.Audio()); }

  // "<clip> <volume>[ loop]" for each voice started.
  std::vector<std::string> Started() {
    std::vector<std::string> lines;
    for (const auto& e : Device().Journal()) {
      // Volume and Stop entries share the journal and are left out, so a category change between
      // two plays does not shift the lines.
      if (e.kind != RecordingDevice::Event::Kind::Play) continue;
      std::ostringstream line;
      line << e.clip << " " << e.volume << (e.loop ? " loop" : "");
      lines.push_back(line.str());
    }
    return lines;
  }

  SoundManager& sounds() { return SoundManager::Instance(); }

  TempResources files_;
};

TEST_F(SoundManagerTest, EverySoundIdPlaysItsOwnClipOnTheHeadlessDevice) {
  WriteEveryGameClip();
  engine::LogCapture log;
  SoundManager::AddToolkitItems();
  EXPECT_TRUE(log.Lines().empty());

  std::vector<std::string> expected;
  for (SoundId id : kAllSoundIds) {
    SCOPED_TRACE(SoundName(id));
    sounds().PlaySound(id);
    expected.push_back("Sound/" + SoundName(id) + " 1");
    const auto& played = Device().Journal().back();
    EXPECT_TRUE(Device().IsPlaying(played.voice)) << "an empty clip starts no voice";
  }
  EXPECT_EQ(Started(), expected);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundManagerTest, MusicIsTheBgmItemLoopedAndOnlyTheEffectCategoryMutesEffects) {
  WriteEveryGameClip();
  SoundManager::AddToolkitItems();
  sounds().PlayMusic(SoundId::BGM);
  // Started() below holds a single "loop" line for both calls.
  sounds().PlayMusic(SoundId::BGM);  // already the music: not restarted
  engine_.RunSeconds(2);
  sounds().SetCategoryVolume(SoundManager::kEffectCategory, 0);
  EXPECT_EQ(sounds().GetCategoryVolume("Effect"), 0);
  EXPECT_EQ(sounds().GetCategoryVolume("BGM"), 1);
  // A muted effect still starts a voice, at volume 0. That is why "Sound/click 0" is expected and
  // not a missing line.
  sounds().PlaySound(SoundId::click);
  sounds().PlaySound(SoundId::star3);
  sounds().SetCategoryVolume(SoundManager::kMusicCategory, 0.5f);
  // Played as a plain sound, the music clip gets a second voice without a loop, yet still takes
  // the volume of its own category, 0.5.
  sounds().PlaySound(SoundId::BGM);
  EXPECT_EQ(Started(), (std::vector<std::string>{"Sound/BGM 1 loop", "Sound/click 0", "Sound/star3 0",
                                                 "Sound/BGM 0.5"}));
  EXPECT_TRUE(Device().IsPlaying(Device().Journal().front().voice)) << "the music loops past its length";
  // Entries 0 to 2 are the starts of BGM, click and star3; entry 3 is the change to 0.5, and the
  // second BGM start follows it. Muting the effects earlier added no entry, as no effect was
  // sounding then.
  const auto& musicVolume = Device().Journal()[3];
  EXPECT_EQ(musicVolume.kind, RecordingDevice::Event::Kind::Volume);
  EXPECT_EQ(musicVolume.voice, Device().Journal().front().voice) << "the music follows its category";
}

TEST_F(SoundManagerTest, StopPassesTheToolkitsAnswerThrough) {
  WriteEveryGameClip();
  SoundManager::AddToolkitItems();
  const engine::VoiceId bubble = sounds().PlaySound("bubble");
  EXPECT_NE(bubble, engine::kNoVoice);
  // The result tells whether something was stopped: true for the sounding bubble, false when asked
  // again.
  EXPECT_TRUE(sounds().StopSound("bubble"));
  EXPECT_FALSE(Device().IsPlaying(bubble));
  EXPECT_FALSE(sounds().StopSound("bubble"));

  sounds().PlaySound(SoundId::mixEndPanel);
  sounds().StopSound(SoundId::mixEndPanel);
  // After a stop, the last entry is the Stop itself and names the voice it ended.
  EXPECT_FALSE(Device().IsPlaying(Device().Journal().back().voice));
  EXPECT_EQ(Device().Journal().back().kind, RecordingDevice::Event::Kind::Stop);

  engine::LogCapture log;
  EXPECT_EQ(sounds().PlaySound("nope"), engine::kNoVoice);
  // No id is declared with the value 12, so its name is the text "12" and the lookup fails the
  // same way as for "nope".
  sounds().PlaySound(SoundId(12));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The audio toolkit has no item nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The audio toolkit has no item 12"));
}

TEST_F(SoundManagerTest, AnItemWithoutAClipIsReportedOnceAndPlaysNothingWhileTheOthersPlay) {
  for (SoundId id : kAllSoundIds)
    if (id != SoundId::bubble && id != SoundId::click) WriteGameClip(SoundName(id));
  // Two files for one path: neither can be told to be the clip.
  files_.Write("Sound/click.wav", "RIFF");
  files_.Write("Sound/click.mp3", "ID3");
  engine::LogCapture log;
  SoundManager::AddToolkitItems();
  const std::string where = " among the built-in resources in '" + files_.root().string() + "'";
  std::vector<std::string> errors;
  for (const auto& line : log.Lines())
    errors.push_back(engine::LogLevelName(line.level) + (": " + line.text));
  // The ambiguous click gives two lines, one for the failed load and one for the silent item;
  // bubble, with no file, gives only the second kind. They follow the order of the ids, click
  // before bubble.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "error: sound 'Sound/click' cannot be loaded: resources: 'Sound/click' is ambiguous: "
                        "click.mp3, click.wav",
                        "error: sound item 'click' plays nothing: no clip 'Sound/click'" + where,
                        "error: sound item 'bubble' plays nothing: no clip 'Sound/bubble'" + where,
                    }));

  log.Clear();
  EXPECT_EQ(sounds().PlaySound("bubble"), engine::kNoVoice);
  sounds().PlaySound(SoundId::click);
  sounds().PlaySound(SoundId::onStar);
  EXPECT_TRUE(log.Lines().empty()) << "reported once, at start-up";
  // Items without a clip leave no Play entry at all, not even one at volume 0.
  EXPECT_EQ(Started(), (std::vector<std::string>{"Sound/onStar 1"}));
}

TEST(SoundIdTest, NamesAreTheItemIdsAndAnUndeclaredValueGivesItsNumber) {
  std::vector<std::string> names;
  for (SoundId id : kAllSoundIds) names.push_back(SoundName(id));
  EXPECT_EQ(names, (std::vector<std::string>{"BGM", "click", "bubble", "step_complete", "mix_animal", "star3",
                                             "starNext", "mixEndPanel", "allStar", "onStar"}));
  // The ids must run from 0 without gaps in the order of kAllSoundIds. The ten names end with
  // onStar at 9, which makes 10 the first undeclared value.
  for (size_t i = 0; i < kAllSoundIds.size(); ++i) EXPECT_EQ(int32_t(kAllSoundIds[i]), int32_t(i));
  EXPECT_EQ(SoundName(SoundId(10)), "10");
}

}  // namespace
