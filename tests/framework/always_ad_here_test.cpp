/*
 * Runs an AlwaysAdHere component, built from a parsed scene template, against a recording audio
 * device and a scripted host. A test calls Create(), makes its calls, moves time on with RunFrames
 * or RunSeconds, and then reads the results back. Sounds come from the device's journal,
 * vibrations from the host's recorded calls, messages from a log capture, and played time from the
 * preferences file on disk. Much of the expected data depends on frame timing, at 45 frames a
 * second.
 */
#include "framework/always_ad_here.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/game_data_manager.h"
#include "contentc/sound/sound.h"
#include "engine/application.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_toolkit.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/template.h"
#include "framework/sound_manager.h"
#include "framework/sound_types.h"
#include "host/scripted_host.h"
#include "temp_resources.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioSource;
using engine::LogLevel;
using engine::RecordingDevice;
using Kind = RecordingDevice::Event::Kind;

// A tone of about `seconds` as a WAV.
std::string ToneWav(double seconds) {
  return contentc::sound::SynthesizeWav(
      {{"voices", {{{"wave", "sine"}, {"freq", 440}, {"length", seconds}}}}}, "tone.json");
}

// The fight world's sound object as a scene holds it: effect and music
// sources below it, on an engine over a data folder and built-in resources
// of the test's own, in the scripted host.
class AlwaysAdHereTest : public ::testing::Test {
 protected:
  // The order matters. The data folder is emptied before the engine starts on it, so no
  // preferences of an earlier run are found, and the types are registered before Create() parses a
  // template that names them. The process id and test name in the folder keep test processes that
  // run side by side apart. Effects last 0.2 s and the music 1 s; the timings in the tests build
  // on these lengths.
  AlwaysAdHereTest() {
    engine::Log::SetEchoToStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("sound-test-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    engine::Engine::Options options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    host_ = host::InstallScriptedHost(*engine_);
    RegisterSoundTypes();
    files_.Write("Audio/click.wav", ToneWav(0.2));
    files_.Write("Audio/get_diamond.wav", ToneWav(0.2));
    files_.Write("Audio/Music/Music.wav", ToneWav(1));
  }
  // The host goes before the engine it was installed on, and the folder is deleted once no engine
  // uses it any more. files_ is destroyed after this body, so the resource files outlast the
  // engine as well.
  ~AlwaysAdHereTest() override {
    host_.reset();
    engine_.reset();
    fs::remove_all(dir_);
    engine::Log::SetEchoToStderr(true);
  }

  // extraFields is pasted into the JSON right after the musicSource value, so it has to begin with
  // a comma, as in `, "saveInterval": 2`. The two source fields name the child objects "effects"
  // and "music". The music child leaves playOnAwake out and starts by itself, which puts one Play
  // event in the journal of every test that calls this. The scene owns the result; callers must
  // not delete it.
  AlwaysAdHere* Create(const std::string& extraFields = "") {
    const std::string component =
        R"({"type": "AlwaysAdHere", "audioSource": "effects", "musicSource": "music")" + extraFields + "}";
    auto scene =
        engine::Template::Parse("Prefab/Sound", R"({"name": "sound", "components": [)" + component + R"(],
      "children": [
        {"name": "effects", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "music", "components": [{"type": "AudioSource", "clip": "Audio/Music/Music", "loop": true}]}]})");
    return scene->Instantiate()->GetComponent<AlwaysAdHere>();
  }

  // The cast is to a reference, so an engine with another kind of device throws std::bad_cast here
  // instead of handing out a null pointer.
  RecordingDevice& Device() { return dynamic_cast<RecordingDevice&>(engine_->Audio()); }

  // "<kind> <clip>" for every journal event but the scene's own music.
  std::vector<std::string> Effects() {
    // Indexed by the integer value of the event kind, so the names must stand in the order of the
    // enumerators; a kind added in the middle would shift the names after it.
    static const char* const kKinds[] = {"Play", "Stop", "Pause", "Resume", "Volume"};
    std::vector<std::string> lines;
    for (const auto& e : Device().Journal())
      if (e.clip != "Audio/Music/Music") lines.push_back(kKinds[int(e.kind)] + (" " + e.clip));
    return lines;
  }
  std::vector<std::string> LogText(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
      lines.push_back(engine::LogLevelName(line.level) + (": " + line.text));
    return lines;
  }

  // Opens the file anew on each call and so sees only what has been saved, not values still held
  // in the running engine's Prefs().
  engine::Preferences Stored() const { return engine::Preferences(engine_->App().PreferencesPath()); }

  // The milliseconds of each vibration the activity was asked for.
  std::vector<int64_t> Vibrations() const {
    std::vector<int64_t> milliseconds;
    for (const auto& call : host_->CallsOf("doVibrator")) {
      // An EXPECT does not end the function; with an empty argument list the at(0) below throws,
      // so the test still fails instead of reading past the end.
      EXPECT_EQ(call.args.size(), 1u);
      milliseconds.push_back(call.args.at(0).As<int64_t>());
    }
    return milliseconds;
  }

  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<host::ScriptedHost> host_;
  TempResources files_;
};

// The log is empty right after Create() and holds the gravity line after one frame, so that
// message belongs to the first frame and not to instantiation. Tests that compare a whole log have
// to count it in once a frame has run.
TEST_F(AlwaysAdHereTest, FromATemplateItBindsItsSourcesAndIsTheInstanceWhileItLives) {
  engine::LogCapture log;
  AlwaysAdHere* sound = Create(R"(, "saveInterval": 2)");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(AlwaysAdHere::GetInstance(), sound);
  EXPECT_EQ(sound->audioSource.Get(), sound->gameObject()->Find("effects")->GetComponent<AudioSource>());
  EXPECT_EQ(sound->musicSource.Get(), sound->gameObject()->Find("music")->GetComponent<AudioSource>());
  EXPECT_EQ(sound->saveInterval, 2);
  EXPECT_TRUE(sound->musicSource->isPlaying()) << "the scene's music plays on its own";
  EXPECT_TRUE(log.Lines().empty());

  engine_->RunFrames(1);
  EXPECT_EQ(LogText(log), (std::vector<std::string>{"info: not support gravity"}));
  // Destruction is checked only after a further frame; GetInstance() is not expected to be null
  // directly after the Destroy call.
  engine::GameObject::Destroy(sound->gameObject());
  engine_->RunFrames(1);
  EXPECT_EQ(AlwaysAdHere::GetInstance(), nullptr);
}

TEST_F(AlwaysAdHereTest, WavAndMp3PathsShareTheCacheEntryWithoutExtensionAndOneShotsOverlap) {
  AlwaysAdHere* sound = Create();
  for (const char* path : {"Audio/click.wav", "Audio/click.mp3", "Audio/click"}) sound->PlayEffect(path);
  EXPECT_EQ(Effects(),
            (std::vector<std::string>{"Play Audio/click", "Play Audio/click", "Play Audio/click"}));
  // No frame has run since the calls, so the 0.2 s clips are still sounding. The journal holds the
  // music too, which makes four voices, and a later one-shot must not have cut off an earlier one.
  for (const auto& e : Device().Journal()) EXPECT_TRUE(Device().IsPlaying(e.voice));
  EXPECT_TRUE(sound->IsHaveAudio("Audio/click"));
  EXPECT_FALSE(sound->IsHaveAudio("Audio/click.wav")) << "the lookup takes the path as it is";
  // Unlike IsHaveAudio, LoadAudio strips the extension before it looks, so both calls reach the
  // same entry and return the same clip.
  EXPECT_EQ(sound->LoadAudio("Audio/click.mp3"), sound->LoadAudio("Audio/click"));

  sound->StopEffect();
  EXPECT_FALSE(sound->audioSource->isPlaying());
  EXPECT_TRUE(sound->musicSource->isPlaying());
}

// A miss is stored as an entry with a null clip. That is why IsHaveAudio says true while LoadAudio
// returns null, and why the file written in between is not picked up. The error quotes the path as
// the caller gave it, with its extension.
TEST_F(AlwaysAdHereTest, AMissingClipIsLookedUpOnceAndReportedOnEveryPlay) {
  AlwaysAdHere* sound = Create();
  engine::LogCapture log;
  sound->PlayEffect("Audio/none.wav");
  files_.Write("Audio/none.wav", ToneWav(0.2));  // too late: the miss is kept
  sound->PlayEffect("Audio/none");
  EXPECT_EQ(sound->LoadAudio("Audio/none"), nullptr);
  EXPECT_TRUE(sound->IsHaveAudio("Audio/none"));
  EXPECT_EQ(LogText(log),
            (std::vector<std::string>{"error: can't find Audio/none.wav", "error: can't find Audio/none"}));
  EXPECT_TRUE(Effects().empty());
}

// Shows the mismatch a caller can run into: AddAudio stores under the exact key, while PlayEffect
// strips ".wav" and ".mp3" before looking. A clip added as "Audio/extra.wav" is therefore out of
// PlayEffect's reach, but one added as "Audio/other" is found by "Audio/other.mp3".
TEST_F(AlwaysAdHereTest, AddAudioKeepsTheKeyAsGivenAndNeverReplaces) {
  AlwaysAdHere* sound = Create();
  auto mine = std::make_shared<engine::AudioClip>(std::vector<int16_t>(4000, 0));
  mine->SetPath("mine");
  const auto loaded = sound->LoadAudio("Audio/click");
  sound->AddAudio("Audio/click", mine);
  // The clip loaded first stays; adding under a key in use changes nothing.
  EXPECT_EQ(sound->LoadAudio("Audio/click"), loaded);

  sound->AddAudio("Audio/extra.wav", mine);
  EXPECT_TRUE(sound->IsHaveAudio("Audio/extra.wav"));
  engine::LogCapture log;
  sound->PlayEffect("Audio/extra.wav");  // looked up as "Audio/extra"
  EXPECT_EQ(LogText(log), (std::vector<std::string>{"error: can't find Audio/extra.wav"}));
  sound->AddAudio("Audio/other", mine);
  sound->PlayEffect("Audio/other.mp3");
  // The journal names a clip by the path set on it, "mine", and not by the key it was found under.
  EXPECT_EQ(Effects(), (std::vector<std::string>{"Play mine"}));
}

// Each row takes two frames: nothing is stored when the coroutine starts, the entry is there after
// the first frame while the routine still runs, and the routine is over after the second. Code
// waiting for the routine therefore finds the entry in place.
TEST_F(AlwaysAdHereTest, LoadAudioAsyncStripsOnlyWavAndEndsAFrameAfterStoring) {
  const struct {
    const char* path;
    const char* key;
  } cases[] = {
      {"Audio/click.wav", "Audio/click"},
      {"Audio/get_diamond.mp3", "Audio/get_diamond.mp3"},  // no resource has that path
  };
  AlwaysAdHere* sound = Create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const engine::RoutineHandle loading = sound->StartCoroutine(sound->LoadAudioAsync(c.path));
    EXPECT_FALSE(sound->IsHaveAudio(c.key));
    engine_->RunFrames(1);
    // Also holds for the ".mp3" row, where nothing could be loaded: the miss itself is stored
    // under the unstripped key.
    EXPECT_TRUE(sound->IsHaveAudio(c.key));
    EXPECT_TRUE(engine_->Routines().IsRunning(loading));
    engine_->RunFrames(1);
    EXPECT_FALSE(engine_->Routines().IsRunning(loading));
  }
  EXPECT_NE(sound->LoadAudio("Audio/click"), nullptr);
  // The ".mp3" entry helps no play: the play's key is stripped, and loads anew.
  EXPECT_FALSE(sound->IsHaveAudio("Audio/get_diamond"));
  sound->PlayEffect("Audio/get_diamond.mp3");
  EXPECT_EQ(Effects(), (std::vector<std::string>{"Play Audio/get_diamond"}));
  EXPECT_TRUE(sound->IsHaveAudio("Audio/get_diamond"));
}

// The load is under way when AddAudio fills the same key. When it completes it must leave that
// entry alone, so the clip added by hand wins even though the load began earlier.
TEST_F(AlwaysAdHereTest, LoadAudioAsyncKeepsAnEntryThatIsThereOrArrivesMeanwhile) {
  AlwaysAdHere* sound = Create();
  auto mine = std::make_shared<engine::AudioClip>(std::vector<int16_t>(4000, 0));
  const engine::RoutineHandle racing = sound->StartCoroutine(sound->LoadAudioAsync("Audio/click"));
  sound->AddAudio("Audio/click", mine);
  engine_->RunFrames(2);
  EXPECT_FALSE(engine_->Routines().IsRunning(racing));
  EXPECT_EQ(sound->LoadAudio("Audio/click"), mine);

  const engine::RoutineHandle cached = sound->StartCoroutine(sound->LoadAudioAsync("Audio/click.wav"));
  engine_->RunFrames(1);
  EXPECT_FALSE(engine_->Routines().IsRunning(cached)) << "a cached key costs one frame";
  EXPECT_EQ(sound->LoadAudio("Audio/click"), mine);
}

// The setting is checked before anything else in PlayEffect and PlayEffectSingle: the missing file
// gives no error, no entry is cached, and not even the line PlayEffectSingle otherwise logs on
// entry appears. SoundManager plays through the engine's audio toolkit and is not held back by
// this setting.
TEST_F(AlwaysAdHereTest, WithEffectsOffNoFightSoundPlaysButTheMergeWorldsDo) {
  auto click = std::make_shared<engine::AudioClip>(std::vector<int16_t>(4000, 0));
  click->SetPath("Sound/click");
  engine_->AudioKit().AddItem("click", click, "Effect");
  AlwaysAdHere* sound = Create();
  GameDataManager::SetSetting(SettingKind::Effect, 0);
  engine::LogCapture log;
  sound->PlayEffect("Audio/click.wav");
  sound->PlayEffectSingle("Audio/click.wav");
  sound->PlayEffect("Audio/none.wav");
  EXPECT_TRUE(log.Lines().empty()) << "skipped before any lookup";
  EXPECT_FALSE(sound->IsHaveAudio("Audio/click"));
  SoundManager::Instance().PlaySound(SoundId::click);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"Play Sound/click"}));

  GameDataManager::SetSetting(SettingKind::Effect, 1);
  sound->PlayEffect("Audio/click.wav");
  EXPECT_EQ(Effects().back(), "Play Audio/click");
  // The singleton outlives the fixture unless it is dropped here, and a later test would then meet
  // a manager that was used with this engine.
  Singleton<SoundManager>::SetInstance(nullptr);
}

TEST_F(AlwaysAdHereTest, PlayEffectSingleWaitsForTheEffectSourceToFallSilent) {
  AlwaysAdHere* sound = Create();
  engine::LogCapture log;
  sound->PlayEffectSingle("Audio/click.wav");
  sound->PlayEffectSingle("Audio/get_diamond.wav");
  engine_->RunSeconds(0.3);  // the click has played out; the music still plays
  sound->PlayEffectSingle("Audio/get_diamond.wav");
  // get_diamond has only just started, yet the log shows the missing clip and not "don't paly
  // same". The lookup therefore comes before the busy check.
  sound->PlayEffectSingle("Audio/none.wav");
  EXPECT_EQ(Effects(), (std::vector<std::string>{"Play Audio/click", "Play Audio/get_diamond"}));
  EXPECT_EQ(LogText(log), (std::vector<std::string>{
                              "info: qorv come paly effect",
                              "info: qorv come paly effect",
                              "info: qorv don't paly same",
                              "info: not support gravity",
                              "info: qorv come paly effect",
                              "info: qorv come paly effect",
                              "error: can't find Audio/none.wav",
                          }));
}

// The music is paused through PauseMusic and can be started again only through the source's own
// UnPause here. ResumeMusic, PlayMusic, StopMusic and the second PauseMusic all leave a paused
// source untouched, so the journal ends up with just four events: the scene's Play, then Pause,
// Resume and Stop.
TEST_F(AlwaysAdHereTest, PausedMusicStaysPausedWhenResumedAndOnlyPlayingMusicIsStopped) {
  AlwaysAdHere* sound = Create();
  AudioSource* music = sound->musicSource.Get();
  sound->PauseMusic();
  EXPECT_FALSE(music->isPlaying());
  sound->ResumeMusic("Audio/Music/Music.mp3");
  sound->PlayMusic("Audio/Music/Music.mp3");
  sound->StopMusic();  // paused is not playing
  sound->PauseMusic();
  // Twice the length of the looping clip, so a restart at the loop point would show.
  engine_->RunSeconds(2);
  EXPECT_FALSE(music->isPlaying());
  music->UnPause();
  EXPECT_TRUE(music->isPlaying());
  sound->StopMusic();
  EXPECT_FALSE(music->isPlaying());

  std::vector<Kind> kinds;
  for (const auto& e : Device().Journal()) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Stop}));
}

// A frame lasts about 22.2 ms. For 100 ms, four frames make 88.9 ms and still hold a single shot
// back, while five make 111.1 ms and let it through. For 200 ms, nine frames would land right on
// the limit, where rounding decides, so eight (177.8 ms) and ten (222.2 ms) are used.
TEST_F(AlwaysAdHereTest, EachVibrationAsksTheActivityForItsMillisecondsAndHoldsBackSingleShotsAsLong) {
  const struct {
    int64_t milliseconds;
    int64_t expected;
    int heldFrames, freeAfterFrames;  // at 45 frames a second
  } cases[] = {
      {AlwaysAdHere::kHitVibrationMs, 20, 0, 1},
      {AlwaysAdHere::kDeathVibrationMs, 100, 4, 5},
      {AlwaysAdHere::kThankVibrationMs, 200, 8, 10},
  };
  AlwaysAdHere* sound = Create();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    host_->ClearCalls();
    sound->doVibrator(c.milliseconds);
    EXPECT_FLOAT_EQ(sound->vibrateCooldown, float(c.expected) / 1000);
    // Held back, as it follows doVibrator without a frame between; only one request may be on
    // record below.
    sound->doVibratorSingle(c.milliseconds);
    engine_->RunFrames(c.heldFrames);
    sound->doVibratorSingle(c.milliseconds);
    EXPECT_EQ(Vibrations(), (std::vector<int64_t>{c.expected}));
    engine_->RunFrames(c.freeAfterFrames - c.heldFrames);
    sound->doVibratorSingle(c.milliseconds);
    EXPECT_EQ(Vibrations(), (std::vector<int64_t>{c.expected, c.expected}));
    // Longer than the longest hold of 200 ms, so no cooldown reaches into the next row.
    engine_->RunSeconds(0.5);
  }
}

// doVibrator sets the cooldown even when the setting stops the request. After 100 ms asked for
// with vibration off, single shots stay held at 88.9 ms although vibration is on again, and pass
// one frame later at 111.1 ms. Vibrations() looks at "doVibrator" calls alone, so cancelVibrator
// adds nothing to it.
TEST_F(AlwaysAdHereTest, WithVibrationOffNothingVibratesButSingleShotsAreStillHeldBack) {
  AlwaysAdHere* sound = Create();
  GameDataManager::SetSetting(SettingKind::Vibrate, 0);
  sound->doVibrator(100);
  GameDataManager::SetSetting(SettingKind::Vibrate, 1);
  sound->doVibratorSingle(20);
  engine_->RunFrames(4);  // 89 ms
  sound->doVibratorSingle(20);
  sound->cancelVibrator();
  EXPECT_TRUE(Vibrations().empty());
  engine_->RunFrames(1);
  sound->doVibratorSingle(20);
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{20}));
}

// A failure in the host must not escape into game code, and the cooldown is set all the same. The
// next request goes out at once, since doVibrator itself does not wait for the cooldown. Only the
// last record is read, so it does not matter whether the failed call was recorded.
TEST_F(AlwaysAdHereTest, AVibrationTheHostFailsReachesNoCaller) {
  AlwaysAdHere* sound = Create();
  host_->FailNext("doVibrator");
  EXPECT_NO_THROW(sound->doVibrator(20));
  EXPECT_FLOAT_EQ(sound->vibrateCooldown, 0.02f);
  sound->doVibrator(100);
  EXPECT_EQ(Vibrations().back(), 100);
}

// Played time moves by one whole interval at a time. With 2.5 and 7.6 s there are three steps, 40
// + 7.5 = 47.5, stored as the integer 47. The steps are exact in a float, which is why plain
// equality works.
TEST_F(AlwaysAdHereTest, PlayedTimeGrowsInWholeStepsAndIsStoredAtEachStep) {
  const struct {
    const char* fields;
    double seconds;
    float playedTime;  // from 40
    int32_t stored;
  } cases[] = {
      {"", 4.9, 40, 40},  // no step yet
      {"", 5.1, 45, 45},
      {"", 12, 50, 50},                             // steps past 5 s and past 10 s
      {R"(, "saveInterval": 2)", 5, 44, 44},        // the scene's own interval
      {R"(, "saveInterval": 2.5)", 7.6, 47.5, 47},  // the remainder carries over; stored truncated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " after " + std::to_string(c.seconds) + " s");
    // Written and saved before Create(), because the component takes its starting value from the
    // preferences when it is made. Each row has to reset it, as the row before has stored its own
    // total.
    engine_->Prefs().SetInt(AlwaysAdHere::kPlayedTimeKey, 40);
    engine_->Prefs().Save();
    AlwaysAdHere* sound = Create(c.fields);
    EXPECT_EQ(sound->playedTime, 40);
    engine_->RunSeconds(c.seconds);
    EXPECT_EQ(sound->playedTime, c.playedTime);
    EXPECT_EQ(Stored().GetInt("PLAYED_TIME"), c.stored);
    engine::GameObject::Destroy(sound->gameObject());
    // Lets the destroyed object go before the next row, so that two components do not count into
    // the same key.
    engine_->RunFrames(1);
  }
}

// A zero or negative interval would never give a sensible step. The field itself is replaced by 5,
// so later readers see the value in use. The report comes during Create(), before any frame, so it
// is the only log line.
TEST_F(AlwaysAdHereTest, ASaveIntervalNotAbove0IsReportedAndTheDefaultUsed) {
  for (const char* interval : {"0", "-2"}) {
    SCOPED_TRACE(interval);
    engine::LogCapture log;
    AlwaysAdHere* sound = Create(std::string(R"(, "saveInterval": )") + interval);
    EXPECT_EQ(LogText(log), (std::vector<std::string>{"error: AlwaysAdHere on 'sound(Clone)': saveInterval " +
                                                      std::string(interval) + " is not above 0; 5 is used"}));
    EXPECT_EQ(sound->saveInterval, 5);
    engine::GameObject::Destroy(sound->gameObject());
  }
}

TEST_F(AlwaysAdHereTest, PlayedTimeStartsAtZeroWhenNeverStored) {
  AlwaysAdHere* sound = Create();
  engine_->RunSeconds(5.1);
  EXPECT_EQ(sound->playedTime, 5);
  // The fallback of -1 tells a key that was never written from a stored number.
  EXPECT_EQ(Stored().GetInt("PLAYED_TIME", -1), 5);
}

}  // namespace
