/*
 * Tests sound from decoding up to the named-item toolkit, mostly without hearing anything. WAV and
 * MP3 bytes made in memory are decoded directly or written as resource files, while sources and
 * the toolkit play silent clips of a known length on a recording device. That device keeps a
 * journal of voice events stamped with the virtual clock, and the tests compare it line by line,
 * so the order of calls and the running voice numbers matter. The final tests switch SDL's audio
 * driver through an environment variable, to check the fallback to recording and the real
 * SDL_mixer device.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_toolkit.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine_fixture.h"
#include "temp_resources.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::kNoVoice;
using engine::LogLevel;
using engine::RecordingDevice;
using engine::Resources;
using engine::VoiceId;
using Kind = RecordingDevice::Event::Kind;

// The virtual clock's frame is 1/45 s, 980 sample frames at 44.1 kHz.
constexpr int kFramesPerTick = AudioClip::kRate / 45;

// A 16-bit PCM WAV of a 440 Hz sine, the same on every channel.
std::string SineWav(int rate, int channels, int frames, int16_t amplitude = 8000) {
  // Built by hand so that the rate, channel count and length are known exactly. With zero frames
  // the result is a complete header and no samples, which the undecodable-file test uses.
  std::string wav;
  // Appends the low `bytes` bytes of a value, least significant first, as WAV needs: put(44100, 4)
  // appends 44 AC 00 00.
  auto put = [&wav](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += char((value >> (8 * i)) & 0xFF);
  };
  const uint32_t dataBytes = uint32_t(frames * channels * 2);
  wav += "RIFF";
  // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for "WAVE", 24 for the format
  // chunk and 8 for the data chunk header make 36, plus the samples.
  put(36 + dataBytes, 4);
  wav += "WAVEfmt ";
  // A 16-byte format chunk follows: PCM, channels, rate, bytes per second, bytes per sample frame
  // and bits per sample. For 44100 Hz mono the derived values are 88200 and 2.
  put(16, 4), put(1, 2), put(uint32_t(channels), 2), put(uint32_t(rate), 4);
  put(uint32_t(rate * channels * 2), 4), put(uint32_t(channels * 2), 2), put(16, 2);
  wav += "data";
  put(dataBytes, 4);
  for (int i = 0; i < frames; ++i) {
    const auto s = int16_t(amplitude * std::sin(2 * M_PI * 440.0 * i / rate));
    for (int c = 0; c < channels; ++c) put(uint16_t(s), 2);
  }
  return wav;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo, with empty side
// information: silence, 1152 sample frames each.
std::string SilentMp3(int frames) {
  std::string mp3;
  // The header ends in a zero byte, so its length is given explicitly; without it the string would
  // stop after three bytes and the frame would be broken. A frame at this rate is 144 * 128000 /
  // 44100 = 417 bytes, rounded down: 4 of header and 413 of zeros.
  for (int i = 0; i < frames; ++i) mp3 += std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
  return mp3;
}

// A clip lasting whole frames of the virtual clock.
std::shared_ptr<AudioClip> Clip(const std::string& path, int ticks) {
  // Two samples per sample frame, so 10 ticks are 10 * 980 * 2 = 19600 zeros. The content is
  // silence because these clips are used for their length and path alone.
  auto clip = std::make_shared<AudioClip>(std::vector<int16_t>(size_t(ticks) * kFramesPerTick * 2, 0));
  clip->SetPath(path);
  return clip;
}

// The engine on the recording device, a resources folder of its own, and
// the journal as readable lines: "<kind>@<tick> #<voice> <clip> <volume> [loop]".
class AudioTest : public EngineTest {
 protected:
  void Write(const std::string& relative, const std::string& bytes) { files_.Write(relative, bytes); }

  // Casting to a reference throws std::bad_cast if the engine runs on some other device, so a
  // wrong setup fails at once.
  RecordingDevice& Device() { return dynamic_cast<RecordingDevice&>(engine_.Audio()); }

  std::vector<std::string> Journal() {
    // Indexed by the event kind's numeric value, so the order must match the Kind enum.
    static const char* const kKinds[] = {"Play", "Stop", "Pause", "Resume", "Volume"};
    std::vector<std::string> lines;
    for (const auto& e : Device().Journal()) {
      std::ostringstream line;
      // Event times are in seconds; times 45 gives ticks, and rounding absorbs the floating-point
      // error. A time of 3/45 s prints as 3.
      line << kKinds[int(e.kind)] << "@" << std::lround(e.time * 45) << " #" << e.voice << " " << e.clip
           << " " << e.volume << (e.loop ? " loop" : "");
      lines.push_back(line.str());
    }
    return lines;
  }

  // Makes a new object for each call, so sources made in a loop do not share voices.
  AudioSource* Source(const std::string& name = "speaker") {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    return source;
  }

  TempResources files_;
};

// ---- clips

TEST_F(AudioTest, ClipWavsDecodeToStereoAtTheMixRate) {
  struct Case {
    int rate, channels, frames;
  };
  // One case is already in the mix format; the others need a new rate, a second channel or both.
  // 11025 frames at 22050 Hz must come out as 0.5 s whatever the input format was.
  for (Case c : {Case{44100, 2, 44100}, Case{22050, 1, 11025}, Case{48000, 1, 12000}, Case{8000, 2, 800}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    auto clip = AudioClip::Decode(SineWav(c.rate, c.channels, c.frames), "tone");
    ASSERT_FALSE(clip->empty());
    const double seconds = double(c.frames) / c.rate;
    // Allows two sample frames of difference for the rounding in rate conversion.
    EXPECT_NEAR(clip->length(), seconds, 2.0 / AudioClip::kRate);
    // The sine survives: both channels carry it at about its amplitude.
    int16_t peak = 0;
    bool sameOnBoth = true;
    const auto& s = clip->samples();
    // Samples are interleaved left then right, so the loop walks in pairs and stops before an
    // incomplete one.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      peak = std::max<int16_t>(peak, int16_t(std::abs(s[i])));
      sameOnBoth &= s[i] == s[i + 1];
    }
    // Within 5 percent: resampling may miss the exact top of a wave, but a lost or halved signal
    // falls outside.
    EXPECT_NEAR(peak, 8000, 400);
    EXPECT_TRUE(sameOnBoth);
  }
}

TEST_F(AudioTest, ClipMp3Decodes) {
  auto clip = AudioClip::Decode(SilentMp3(40), "quiet");
  ASSERT_FALSE(clip->empty());
  // 40 frames of 1152 samples are 46080 sample frames, about 1.045 s.
  EXPECT_NEAR(clip->length(), 40 * 1152.0 / 44100, 2.0 / AudioClip::kRate);
}

TEST_F(AudioTest, ClipLoadsFromTheResourcesSyncAndAsync) {
  Write("Audio/click.wav", SineWav(44100, 1, 4410));
  Write("Audio/Music/theme.mp3", SilentMp3(10));
  auto click = Resources::Load<AudioClip>("Audio/click");
  ASSERT_NE(click, nullptr);
  // The clip keeps the path it was asked for, without the extension of the file it came from.
  EXPECT_EQ(click->path(), "Audio/click");
  EXPECT_NEAR(click->length(), 0.1, 1e-4);
  // The same object must come back, so a clip is decoded once however many users load it.
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/click"), click);
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/none"), nullptr);

  struct Host : engine::Component {};
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::shared_ptr<AudioClip> got;
  // The output pointer is passed as a parameter rather than captured: parameters are copied into
  // the coroutine frame, while captures live in the temporary lambda, which is gone by the time
  // the routine resumes.
  host->StartCoroutine([](std::shared_ptr<AudioClip>* out) -> engine::Routine {
    auto request = Resources::LoadAsync<AudioClip>("Audio/Music/theme");
    co_await engine::WaitFor(*request);
    *out = request->asset();
  }(&got));
  // Starting the coroutine runs it as far as its wait, so nothing has been delivered before a
  // frame runs.
  EXPECT_EQ(got, nullptr);
  engine_.RunFrames(2);
  ASSERT_NE(got, nullptr);
  EXPECT_FALSE(got->empty());
}

TEST_F(AudioTest, UndecodableFileIsAnEmptyClipWithOneWarningAndPlaysNothing) {
  const std::string wav = SineWav(44100, 1, 100);
  // Each file fails in its own way. The cut WAV, for instance, ends at byte 30, inside the 44-byte
  // header, while "noSamples" has a correct header and no data.
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"Audio/text.wav", "not a sound at all"},      {"Audio/cut.wav", wav.substr(0, 30)},
      {"Audio/noSamples.wav", SineWav(44100, 1, 0)}, {"Audio/notOgg.ogg", "OggS but nothing else"},
      {"Audio/notMp3.mp3", "\xFF\xFB not frames"},
  };
  AudioSource* source = Source();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.bytes);
    // Resources are asked for without their extension, and the warning is expected to name that
    // same path.
    const std::string path = fs::path(c.file).replace_extension().string();
    engine::LogCapture log;
    auto clip = Resources::Load<AudioClip>(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->length(), 0);
    // Loading a second time must not warn again; the count below covers both loads.
    Resources::Load<AudioClip>(path);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;

    // An empty clip is a valid object that starts no voice, so callers need no check of their own.
    // The empty journal after the loop confirms that the device was not asked to play.
    source->clip = clip;
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_TRUE(Journal().empty());
}

// ---- sources on the recording device

TEST_F(AudioTest, SourceJournalRecordsPlaysWithClockTimesAndOneShotsOverlap) {
  AudioSource* source = Source();
  source->clip = Clip("Audio/theme", 100);
  source->SetVolume(0.5f);
  engine_.RunFrames(3);
  source->Play();
  source->PlayOneShot(Clip("Audio/click", 5));
  engine_.RunFrames(1);
  // The one-shot's own scale multiplies the source volume: 0.5 * 0.5 gives the 0.25 in the
  // journal.
  source->PlayOneShot(Clip("Audio/click", 5), 0.5f);
  source->PlayOneShot(Clip("Audio/pop", 5));
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Play@3 #1 Audio/theme 0.5",
                           "Play@3 #2 Audio/click 0.5",
                           "Play@4 #3 Audio/click 0.25",
                           "Play@4 #4 Audio/pop 0.5",
                       }));
  // Four voices from one source sound together; a one-shot neither cuts the main clip nor an
  // earlier one-shot of the same name.
  for (VoiceId v : {1u, 2u, 3u, 4u}) EXPECT_TRUE(Device().IsPlaying(v)) << v;
}

TEST_F(AudioTest, SourcePlaysOutAfterTheClipsLengthOnTheVirtualClockUnlessLooping) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    AudioSource* source = Source();
    source->clip = Clip("Audio/jingle", 10);
    source->loop = loop;
    source->Play();
    // A 10-tick clip must still sound after 9 ticks and be over after the tenth, which fixes the
    // end to the exact frame.
    engine_.RunFrames(9);
    EXPECT_TRUE(source->isPlaying());
    engine_.RunFrames(1);
    EXPECT_EQ(source->isPlaying(), loop);
    // 110 ticks in, a looping source is past eleven lengths of its clip and must still play.
    engine_.RunFrames(100);
    EXPECT_EQ(source->isPlaying(), loop);
  }
}

// No main clip is set, so the source counts as playing through its one-shots alone. The 2-tick one
// ends first, and the 6-tick one keeps the answer true until tick 6.
TEST_F(AudioTest, SourceIsPlayingWhileAnyOneShotPlays) {
  AudioSource* source = Source();
  source->PlayOneShot(Clip("Audio/short", 2));
  source->PlayOneShot(Clip("Audio/long", 6));
  engine_.RunFrames(2);
  EXPECT_TRUE(source->isPlaying());
  engine_.RunFrames(4);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SourcePauseKeepsWhatIsLeftAndStopEndsEverything) {
  AudioSource* source = Source();
  source->clip = Clip("Audio/jingle", 10);
  source->Play();
  source->PlayOneShot(Clip("Audio/click", 3));
  // By tick 4 the 3-tick click has played out, so the pause reaches only voice 1, which has 6 of
  // its 10 ticks left.
  engine_.RunFrames(4);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  engine_.RunFrames(100);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // Resumed at tick 104 with 6 ticks left, the clip still plays at 109 and ends at 110. The 100
  // paused ticks use up nothing.
  engine_.RunFrames(5);
  EXPECT_TRUE(source->isPlaying());
  engine_.RunFrames(1);
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->PlayOneShot(Clip("Audio/click", 3));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  engine_.RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
  // Voices that play out by themselves leave no line: nothing marks the end of voice 2 at tick 3
  // or of voice 1 at tick 110. A Stop line appears for voices that are cut off.
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Play@0 #1 Audio/jingle 1",
                           "Play@0 #2 Audio/click 1",
                           "Pause@4 #1 Audio/jingle 1",
                           "Resume@104 #1 Audio/jingle 1",
                           "Play@110 #3 Audio/jingle 1",
                           "Play@110 #4 Audio/click 1",
                           "Stop@110 #3 Audio/jingle 1",
                           "Stop@110 #4 Audio/click 1",
                       }));
}

TEST_F(AudioTest, SourcePlayRestartsTheClipAndResumesAPausedSource) {
  AudioSource* source = Source();
  source->clip = Clip("Audio/jingle", 10);
  source->Play();
  source->PlayOneShot(Clip("Audio/click", 20));
  source->Pause();
  // Play on a paused source first resumes what was paused, then replaces the main clip with a new
  // voice from its start. The one-shot is resumed but not restarted, so voice 2 goes on and voice
  // 1 gives way to voice 3.
  source->Play();
  EXPECT_TRUE(Device().IsPlaying(2));
  engine_.RunFrames(9);
  EXPECT_TRUE(Device().IsPlaying(3));
  EXPECT_FALSE(Device().IsPlaying(1));
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Play@0 #1 Audio/jingle 1",
                           "Play@0 #2 Audio/click 1",
                           "Pause@0 #1 Audio/jingle 1",
                           "Pause@0 #2 Audio/click 1",
                           "Resume@0 #1 Audio/jingle 1",
                           "Resume@0 #2 Audio/click 1",
                           "Stop@0 #1 Audio/jingle 1",
                           "Play@0 #3 Audio/jingle 1",
                       }));
}

TEST_F(AudioTest, SourceVolumeAndMuteApplyToPlayingVoices) {
  AudioSource* source = Source();
  source->clip = Clip("Audio/theme", 100);
  source->Play();
  source->PlayOneShot(Clip("Audio/click", 50), 0.5f);
  // Each change reaches both live voices. The one-shot keeps its own scale, so at source volume
  // 0.5 it drops to 0.25.
  source->SetVolume(0.5f);
  // Muting sends volume 0 without stopping the voices, and unmuting recomputes 0.5 and 0.25 from
  // the values the source still holds.
  source->SetMute(true);
  source->SetMute(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Play@0 #1 Audio/theme 1",
                           "Play@0 #2 Audio/click 0.5",
                           "Volume@0 #1 Audio/theme 0.5",
                           "Volume@0 #2 Audio/click 0.25",
                           "Volume@0 #1 Audio/theme 0",
                           "Volume@0 #2 Audio/click 0",
                           "Volume@0 #1 Audio/theme 0.5",
                           "Volume@0 #2 Audio/click 0.25",
                       }));
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, SourceStopsItsVoicesWhenDestroyedOrDisabled) {
  // The lambdas capture nothing, so they convert to plain function pointers.
  const std::pair<const char*, void (*)(AudioSource*)> ends[] = {
      {"object destroyed", [](AudioSource* s) { GameObject::Destroy(s->gameObject()); }},
      {"source destroyed", [](AudioSource* s) { GameObject::Destroy(s); }},
      {"object deactivated", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
      {"source disabled", [](AudioSource* s) { s->SetEnabled(false); }},
  };
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    AudioSource* source = Source();
    source->clip = Clip("Audio/theme", 100);
    // The looping clip cannot play out and the one-shot lasts 50 ticks, so after the single frame
    // below silence can only come from the source stopping them.
    source->loop = true;
    source->Play();
    source->PlayOneShot(Clip("Audio/click", 50));
    // Voice numbers keep rising from one case to the next, so they are read from the last two
    // journal entries: the main clip, then the one-shot. This has to happen before `end` adds more
    // entries.
    const VoiceId looped = Device().Journal().end()[-2].voice, oneShot = Device().Journal().back().voice;
    end(source);
    engine_.RunFrames(1);
    EXPECT_FALSE(Device().IsPlaying(looped));
    EXPECT_FALSE(Device().IsPlaying(oneShot));
    EXPECT_EQ(Device().Journal().back().kind, Kind::Stop);
  }
}

TEST_F(AudioTest, SourceFromATemplatePlaysOnAwakeWithItsFields) {
  Write("Audio/theme.wav", SineWav(44100, 2, 4410));
  auto t = engine::Template::Parse("Prefab/Speaker", R"({"name":"speaker","children":[
      {"name":"music","components":[{"type":"AudioSource","clip":"Audio/theme","volume":0.25,"loop":true}]},
      {"name":"silent","components":[{"type":"AudioSource","clip":"Audio/theme","playOnAwake":false}]},
      {"name":"muted","components":[{"type":"AudioSource","clip":"Audio/theme","mute":true}]}]})");
  GameObject* speaker = t->Instantiate();
  // Instantiating is enough to start the sources. The muted one still gets a voice, at volume 0,
  // while playOnAwake false leaves no line at all.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Play@0 #1 Audio/theme 0.25 loop", "Play@0 #2 Audio/theme 0"}));
  EXPECT_FALSE(speaker->Find("silent")->GetComponent<AudioSource>()->isPlaying());
  // Shown again, a playOnAwake source starts again.
  speaker->SetActive(false);
  speaker->SetActive(true);
  // The music child took voice 3 in the same activation, so the muted one is voice 4.
  EXPECT_EQ(Journal().back(), "Play@0 #4 Audio/theme 0");
}

// ---- the audio toolkit

class AudioToolkitTest : public AudioTest {
 protected:
  // Items have a name, a clip, a category and an optional volume, which is 1 when left out. "BGM"
  // is both an item and a category, so the tests also show that the two kinds of name are kept
  // apart.
  AudioToolkitTest() {
    kit().AddItem("BGM", Clip("Audio/bgm", 100), "BGM", 0.8f);
    kit().AddItem("town", Clip("Audio/town", 100), "BGM");
    kit().AddItem("click", Clip("Audio/click", 5), "Effect", 0.5f);
    kit().AddItem("bubble", Clip("Audio/bubble", 50), "Effect");
    kit().AddItem("nothing", std::make_shared<AudioClip>(), "Effect");
  }
  engine::AudioToolkit& kit() { return engine_.AudioKit(); }
};

TEST_F(AudioToolkitTest, PlaysAndStopsItemsByName) {
  const VoiceId first = kit().Play("bubble");
  const VoiceId second = kit().Play("bubble");
  const VoiceId click = kit().Play("click");
  EXPECT_NE(first, kNoVoice);
  EXPECT_NE(first, second);
  // Stopping by name ends both voices of the item and reports whether something was playing, so
  // the second call below returns false.
  EXPECT_TRUE(kit().Stop("bubble"));
  EXPECT_FALSE(Device().IsPlaying(first));
  EXPECT_FALSE(Device().IsPlaying(second));
  EXPECT_TRUE(Device().IsPlaying(click));
  EXPECT_FALSE(kit().Stop("bubble"));

  // The click lasts 5 ticks, so after these frames it has ended and Stop finds nothing.
  engine_.RunFrames(5);
  EXPECT_FALSE(kit().Stop("click")) << "played out";
  EXPECT_EQ(Journal()[2], "Play@0 #3 Audio/click 0.5");

  engine::LogCapture log;
  // An item with an empty clip is known but silent: no voice and no warning. An unknown name gives
  // no voice either, but does warn.
  EXPECT_EQ(kit().Play("nothing"), kNoVoice);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(kit().Play("nope"), kNoVoice);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The audio toolkit has no item nope"));
  EXPECT_FALSE(kit().Stop("nope"));
}

TEST_F(AudioToolkitTest, CategoryVolumeScalesItemsAndAppliesToPlayingVoices) {
  EXPECT_EQ(kit().GetCategoryVolume("Effect"), 1);
  // Set before anything plays, so the first plays already use it: the click starts at 0.5 * 0.5 =
  // 0.25, the bubble at 1 * 0.5.
  kit().SetCategoryVolume("Effect", 0.5f);
  EXPECT_EQ(kit().GetCategoryVolume("Effect"), 0.5f);
  // A category without items or a set volume reads as 1.
  EXPECT_EQ(kit().GetCategoryVolume("Voice"), 1);
  kit().Play("click");
  kit().Play("bubble");
  kit().PlayMusic("BGM");
  // Updates go to voices of the named category alone: voices 1 and 2 fall to 0, while the music
  // stays at 0.8 until its own category brings it to 0.8 * 0.5 = 0.4.
  kit().SetCategoryVolume("Effect", 0);
  kit().SetCategoryVolume("BGM", 0.5f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "Play@0 #1 Audio/click 0.25",
                           "Play@0 #2 Audio/bubble 0.5",
                           "Play@0 #3 Audio/bgm 0.8 loop",
                           "Volume@0 #1 Audio/click 0",
                           "Volume@0 #2 Audio/bubble 0",
                           "Volume@0 #3 Audio/bgm 0.4 loop",
                       }));
  // Muted voices go on playing.
  EXPECT_TRUE(Device().IsPlaying(2));
}

TEST_F(AudioToolkitTest, MusicLoopsOneItemAtATime) {
  kit().PlayMusic("BGM");
  // Twice the clip's 100 ticks, so the music is still on only because it loops.
  engine_.RunFrames(200);
  // Asking for the music that is already playing changes nothing; the journal keeps its single
  // line and the song does not jump back to its start.
  kit().PlayMusic("BGM");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Play@0 #1 Audio/bgm 0.8 loop"}));
  kit().PlayMusic("town");
  // The old music is stopped before the new one starts, so the two do not overlap.
  EXPECT_EQ(Journal().end()[-2], "Stop@200 #1 Audio/bgm 0.8 loop");
  EXPECT_EQ(Journal().back(), "Play@200 #2 Audio/town 1 loop");
  EXPECT_TRUE(kit().Stop("town"));
  // Once stopped by name, the same item counts as not playing and starts afresh.
  kit().PlayMusic("town");
  EXPECT_EQ(Journal().back(), "Play@200 #3 Audio/town 1 loop");
}

// ---- the engine's choice of device, and SDL_mixer itself

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is copied, because the pointer from getenv may become invalid at setenv. The
  // name is kept as a bare pointer, so it has to outlive this object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again instead of being left as an empty
    // string.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable did not exist, which differs from existing with an empty value.
  std::optional<std::string> old_;
};

TEST_F(AudioTest, EngineWithoutASoundCardRecordsWithOneWarning) {
  // Has to be in place before the engine below opens its device. Declared first, it is destroyed
  // last, so the old driver returns after that engine is gone.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  engine::Engine::Options options;
  options.audio = engine::Engine::Options::AudioMode::Auto;
  engine::Engine engine(std::move(options));
  // The fallback must be the recording device, so code that plays sounds runs the same without a
  // sound card.
  EXPECT_NE(dynamic_cast<RecordingDevice*>(&engine.Audio()), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  const std::string& text = log.Lines()[0].text;
  // The start and the end of the message are fixed; the reason in the brackets depends on SDL and
  // is left open.
  EXPECT_EQ(text.rfind("no audio device (", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("); sounds are recorded, not played")) << text;
}

TEST_F(AudioTest, SdlMixerPlaysVoicesOnChannelsOfTheirOwn) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string error;
  auto device = engine::SdlMixerDevice::Open(error);
  if (!device) GTEST_SKIP() << "no dummy audio driver: " << error;
  // 450 ticks are 10 seconds of sound, long enough to outlast the checks.
  auto clip = Clip("Audio/long", 450);
  // More voices at once than the mixer starts with.
  std::vector<VoiceId> voices;
  // The first voice loops; the other 19 play once.
  for (int i = 0; i < 20; ++i) voices.push_back(device->Play(clip, 0.5f, i == 0));
  // SDL_mixer's own count over all channels, which shows that each voice got a channel and none
  // replaced another.
  EXPECT_EQ(Mix_Playing(-1), 20);
  for (VoiceId v : voices) EXPECT_TRUE(device->IsPlaying(v));

  device->Pause(voices[0]);
  EXPECT_FALSE(device->IsPlaying(voices[0]));
  device->Resume(voices[0]);
  EXPECT_TRUE(device->IsPlaying(voices[0]));

  device->Stop(voices[1]);
  // The stopped voice is checked after an update of the device; the mixer must then count one
  // channel fewer.
  device->Update(0);
  EXPECT_FALSE(device->IsPlaying(voices[1]));
  EXPECT_EQ(Mix_Playing(-1), 19);
  // An empty clip takes no channel, so the count stays at 19.
  EXPECT_EQ(device->Play(std::make_shared<AudioClip>(), 1, false), kNoVoice);
  EXPECT_EQ(Mix_Playing(-1), 19);
}

}  // namespace
