/*
 * Exercises particle effects from JSON parsing through emission, motion and timed destruction to
 * pixels in the world and in a canvas. Tests typically spawn a system from an effect written
 * inline, advance the engine by a known number of frames, then read the live particles or the
 * offscreen image. The fixtures stack: the base one spawns systems, one adds a resources folder on
 * disk, another adds a renderer and camera, and the interface one builds on that. Time scale,
 * random seed, asset loader and resources root are set through static calls, so they outlast the
 * object a test spawns.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/effects/destroy_after.h"
#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/ui_particles.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/world/camera.h"
#include "engine_fixture.h"
#include "ui_test_support.h"

using engine::AssetError;
using engine::Color;
using engine::GameObject;
using engine::ParticleEffect;
using engine::ParticleSystem;
using engine::UIParticles;
using engine::Vector3;
using engine::Weak;

namespace {

namespace fs = std::filesystem;

// For values a few float operations away from exact. Comparisons that gather more rounding pass
// 1e-3 instead.
constexpr float kEps = 1e-4f;
// The frame counts in these tests assume the engine steps by this much: 9 frames make 0.2 s, 45
// make 1 s. If the fixture's step changes, the expected particle counts and the times noted beside
// the frame counts must be worked out again.
constexpr float kFrame = 1.0f / 45;

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The default tolerance is below one 8-bit colour step (1/255, about 0.004), so a channel that is
// off by a single level still fails.
void ExpectColorNear(Color got, Color want, float eps = 1e-3f) {
  EXPECT_NEAR(got.r, want.r, eps);
  EXPECT_NEAR(got.g, want.g, eps);
  EXPECT_NEAR(got.b, want.b, eps);
  EXPECT_NEAR(got.a, want.a, eps);
}

// Gives tests a parsed effect or a playing system in one call. The returned system is a raw
// pointer to a component on its game object, so it must not be used once that object is destroyed.
class ParticlesTest : public EngineTest {
 protected:
  // The path is fixed because the expected error texts quote it. A bad effect throws AssetError
  // instead of returning null, so callers use the result directly.
  static std::shared_ptr<ParticleEffect> Effect(const std::string& json) {
    return ParticleEffect::Parse("Effect/test", json);
  }
  // A system on a new object; it plays from the next frame unless told not to.
  static ParticleSystem* Spawn(const std::string& json, GameObject* parent = nullptr,
                               const std::string& name = "fx", bool playOnAwake = true) {
    GameObject* o = GameObject::Create(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->effect = Effect(json);
    // Stopping before the first frame keeps the system from starting by itself. The false limits
    // the stop to this one system, leaving any below it alone.
    if (!playOnAwake) ps->Stop(false);
    return ps;
  }
};

// --- The effect's data -----------------------------------------------------

TEST_F(ParticlesTest, ParsesEveryKey) {
  auto fx = Effect(R"({
    "duration": 2, "looping": true, "startDelay": 0.5, "rateOverTime": 12,
    "bursts": [{"time": 1, "count": 4}, {"time": 0, "count": 30}], "maxParticles": 64,
    "startLifetime": [0.5, 1.5], "startSpeed": 3, "startSize": [0.1, 0.2],
    "startColor": ["#ff000080", [0, 0, 1, 1]], "gravity": 9.8,
    "shape": {"type": "cone", "radius": 0.25, "angle": 30}, "simulationSpeed": 1.5,
    "colorOverLifetime": [[0, "#ffffffff"], [1, "#ffffff00"]], "sizeOverLifetime": [[0, 1], [1, 0]]})");
  EXPECT_EQ(fx->path(), "Effect/test");
  EXPECT_FLOAT_EQ(fx->duration, 2);
  EXPECT_TRUE(fx->looping);
  EXPECT_FLOAT_EQ(fx->startDelay, 0.5f);
  EXPECT_FLOAT_EQ(fx->rateOverTime, 12);
  // The JSON lists the burst at 1 s first, so finding count 30 at index 0 shows that parsing
  // sorted them by time.
  ASSERT_EQ(fx->bursts.size(), 2u);  // in time order
  EXPECT_EQ(fx->bursts[0].count, 30);
  EXPECT_FLOAT_EQ(fx->bursts[1].time, 1);
  EXPECT_EQ(fx->maxParticles, 64);
  EXPECT_FLOAT_EQ(fx->startLifetime.min, 0.5f);
  EXPECT_FLOAT_EQ(fx->startLifetime.max, 1.5f);
  // A single number fills both ends of the range, so a fixed value is simply a range whose min
  // equals its max.
  EXPECT_FLOAT_EQ(fx->startSpeed.min, 3);
  EXPECT_FLOAT_EQ(fx->startSpeed.max, 3);
  // The pair mixes both notations: a hex string, whose last byte 80 is 128 of 255 for alpha, and
  // an array of four floats. The first entry becomes startColor and the second startColorMax.
  ExpectColorNear(fx->startColor, {1, 0, 0, 128 / 255.0f});
  ExpectColorNear(fx->startColorMax, {0, 0, 1, 1});
  EXPECT_FLOAT_EQ(fx->gravity, 9.8f);
  EXPECT_EQ(fx->shape, ParticleEffect::Shape::Cone);
  EXPECT_FLOAT_EQ(fx->radius, 0.25f);
  EXPECT_FLOAT_EQ(fx->angle, 30);
  EXPECT_FLOAT_EQ(fx->simulationSpeed, 1.5f);
  EXPECT_EQ(fx->texture, nullptr);
  EXPECT_NE(fx->DrawTexture(), nullptr);  // the soft dot
}

// Each case breaks one rule of the format. The expected text is searched for inside the message,
// so the later rows leave out the prefix naming the asset and give only the key and the reason.
TEST_F(ParticlesTest, BadDataIsRejectedNamingTheAssetAndKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"not json", "particle effect 'Effect/test': not JSON"},
      {"[1]", "particle effect 'Effect/test': expected a JSON object"},
      {R"({"duraton": 1})", "particle effect 'Effect/test': unknown key 'duraton'"},
      {R"({"duration": -1})", "particle effect 'Effect/test': 'duration': must be positive"},
      {R"({"duration": 0})", "particle effect 'Effect/test': 'duration': must be positive"},
      {R"({"startDelay": -0.1})", "particle effect 'Effect/test': 'startDelay': must not be negative"},
      {R"({"looping": 1})", "particle effect 'Effect/test': 'looping': expected true or false"},
      {R"({"maxParticles": 0})", "particle effect 'Effect/test': 'maxParticles': must be at least 1"},
      {R"({"startLifetime": [2, 1]})",
       "particle effect 'Effect/test': 'startLifetime': min is greater than max"},
      {R"({"startLifetime": 0})", "particle effect 'Effect/test': 'startLifetime': must be positive"},
      {R"({"startSize": [1, 2, 3]})",
       "particle effect 'Effect/test': 'startSize': expected a number or [min, max]"},
      {R"({"startColor": "red"})", "particle effect 'Effect/test': 'startColor': expected a colour"},
      {R"({"bursts": [{"time": 0}]})", "particle effect 'Effect/test': 'bursts': expected a burst"},
      {R"({"bursts": [{"time": 0, "count": -1}]})", "'bursts': a burst count must not be negative"},
      {R"({"duration": 1, "bursts": [{"time": 1.5, "count": 3}]})",
       "'bursts': a burst comes after the duration"},
      {R"({"shape": {"type": "box"}})", "'shape': unknown shape 'box' (sphere, circle or cone)"},
      {R"({"shape": {"radius": 1}})", "'shape': expected {\"type\": ..., ...}"},
      {R"({"shape": {"type": "sphere", "angle": 10}})", "'shape': unknown key 'angle' for a sphere"},
      {R"({"shape": {"type": "cone", "angle": 120}})", "'shape': a cone angle is 0..90 degrees"},
      {R"({"colorOverLifetime": [[0.5, "#ff0000ff"], [0.2, "#00ff00ff"]]})",
       "'colorOverLifetime': key times must not decrease"},
      {R"({"sizeOverLifetime": [[1.5, 1]]})", "'sizeOverLifetime': key time 1.5 is past 1"},
      {R"({"sizeOverLifetime": []})", "'sizeOverLifetime': expected keys [[time, value], ...]"},
      {R"({"texture": "Effect/none"})", "'texture': sprite 'Effect/none' not found"},
  };
  for (const Case& c : cases) {
    try {
      Effect(c.json);
      // Reached only when parsing did not throw. ADD_FAILURE records the problem and goes on, so
      // one accepted case does not hide the results of the rest.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST_F(ParticlesTest, ColourAndSizeFollowTheirKeysOverALife) {
  auto fx = Effect(R"({"colorOverLifetime": [[0, "#ff0000ff"], [1, "#0000ff00"]],
                       "sizeOverLifetime": [[0, 2], [0.5, 1], [1, 0]]})");
  struct Case {
    float t;
    Color color;
    float size;
  };
  // Values between keys are interpolated linearly, alpha included. At t = 0.25 red has gone a
  // quarter of the way to transparent blue, giving (0.75, 0, 0.25, 0.75), while size is halfway
  // between the keys at 0 and 0.5, giving 1.5.
  for (const Case& c : {Case{0, {1, 0, 0, 1}, 2}, Case{0.5f, {0.5f, 0, 0.5f, 0.5f}, 1},
                        Case{1, {0, 0, 1, 0}, 0}, Case{0.25f, {0.75f, 0, 0.25f, 0.75f}, 1.5f}}) {
    SCOPED_TRACE(c.t);
    ExpectColorNear(fx->ColorOverLifetime(c.t), c.color);
    EXPECT_NEAR(fx->SizeOverLifetime(c.t), c.size, kEps);
  }
  // Without keys, both leave the start values alone.
  auto plain = Effect("{}");
  ExpectColorNear(plain->ColorOverLifetime(0.7f), {1, 1, 1, 1});
  EXPECT_FLOAT_EQ(plain->SizeOverLifetime(0.7f), 1);
}

TEST_F(ParticlesTest, AParticleMultipliesItsStartByTheCurvesAtItsAge) {
  // Two steps of 0.25 s bring a particle with a one second life exactly to the middle of its
  // curves.
  engine_.GetVirtualClock()->SetStep(0.25);
  ParticleSystem* ps = Spawn(R"({"bursts": [{"time": 0, "count": 1}], "startLifetime": 1, "startSize": 3,
                                 "startColor": "#80ffffff", "startSpeed": 0,
                                 "colorOverLifetime": [[0, "#ff0000ff"], [1, "#0000ff00"]],
                                 "sizeOverLifetime": [[0, 2], [0.5, 1], [1, 0]]})");
  engine_.RunFrames(2);
  ASSERT_EQ(ps->particles().size(), 1u);
  const ParticleSystem::Particle& p = ps->particles()[0];
  EXPECT_FLOAT_EQ(p.age, 0.5f);
  // The start colour's red is hex 80, 128/255, and the curve at 0.5 is (0.5, 0, 0.5, 0.5). They
  // multiply channel by channel, so only red carries both factors. Size works the same way: 3
  // times the curve's 1 stays 3.
  ExpectColorNear(ps->ColorOf(p), {128 / 255.0f * 0.5f, 0, 0.5f, 0.5f});
  EXPECT_FLOAT_EQ(ps->SizeOf(p), 3);
}

TEST_F(ParticlesTest, ATextureIsASpriteLoadedByPath) {
  auto texture = std::make_shared<engine::Texture>(4, 4);
  auto sprite = engine::Sprite::Create(texture, {0, 0, 2, 4});
  // The loader answers only for this path and the Sprite type, so the effect must ask for a sprite
  // and not a bare texture. It captures the local sprite by reference, which is why it is taken
  // out again right after parsing.
  engine::ComponentRegistry::SetAssetLoader([&](const std::string& path, std::type_index type) {
    return path == "Effect/spark" && type == typeid(engine::Sprite) ? sprite : nullptr;
  });
  auto fx = Effect(R"({"texture": "Effect/spark"})");
  engine::ComponentRegistry::SetAssetLoader(nullptr);
  EXPECT_EQ(fx->texture, sprite);
  EXPECT_EQ(fx->DrawTexture(), texture.get());
  // The sprite covers the left 2 of the texture's 4 columns and all 4 rows, so its UVs run to 0.5
  // across and 1 up.
  ExpectRectNear(fx->TextureUv(), {0, 0, 0.5f, 1});
}

// --- Emission --------------------------------------------------------------

TEST_F(ParticlesTest, BurstsEmitTheirCountUpToTheMaximum) {
  struct Case {
    const char* json;
    size_t count;
  };
  // One frame covers the first 1/45 s. Bursts due at the same time add up (3 + 4 = 7), the maximum
  // cuts 30 down to 20, and a burst at 0.5 s has not come yet.
  for (const Case& c : {Case{R"({"bursts": [{"time": 0, "count": 30}]})", 30},
                        Case{R"({"bursts": [{"time": 0, "count": 30}], "maxParticles": 20})", 20},
                        Case{R"({"bursts": [{"time": 0, "count": 3}, {"time": 0, "count": 4}]})", 7},
                        Case{R"({"bursts": [{"time": 0, "count": 3}, {"time": 0.5, "count": 4}]})", 3}}) {
    SCOPED_TRACE(c.json);
    ParticleSystem* ps = Spawn(c.json);
    engine_.RunFrames(1);
    EXPECT_EQ(ps->particles().size(), c.count);
    GameObject::Destroy(ps->gameObject());
  }
}

TEST_F(ParticlesTest, RateOverTimeEmitsItsShareOfEachFrame) {
  struct Case {
    float rate;
    int frames;
    size_t count;
  };
  // The fraction of a particle left over by a frame carries into the next, and only whole
  // particles are born. At 20/s, 34 frames last 0.756 s, which is 15.1 particles, so 15; at 100/s,
  // 2 frames give 4.4, so 4. Dropping the fraction each frame would give 0 for the rates below 45.
  for (const Case& c :
       {Case{30, 45, 30}, Case{30, 9, 6}, Case{45, 1, 1}, Case{20, 34, 15}, Case{100, 2, 4}}) {
    SCOPED_TRACE(testing::Message() << c.rate << "/s over " << c.frames << " frames");
    ParticleSystem* ps =
        Spawn(R"({"duration": 10, "startLifetime": 20, "rateOverTime": )" + std::to_string(c.rate) + "}");
    engine_.RunFrames(c.frames);
    EXPECT_EQ(ps->particles().size(), c.count);
    GameObject::Destroy(ps->gameObject());
  }
}

TEST_F(ParticlesTest, ALongFrameSpreadsBirthsOverIt) {
  ParticleSystem* ps = Spawn(R"({"duration": 10, "startLifetime": 20, "rateOverTime": 10, "startSpeed": 1,
                                 "shape": {"type": "cone", "angle": 0}})");
  // A single step of one second at 10/s must not give ten particles of the same age. Births fall
  // at 0.1, 0.2, up to 1.0 s, so at the end of the frame the first is 0.9 s old and the last has
  // age 0.
  engine_.GetVirtualClock()->SetNextStep(1.0);
  engine_.RunFrames(1);
  ASSERT_EQ(ps->particles().size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const ParticleSystem::Particle& p = ps->particles()[i];
    EXPECT_NEAR(p.age, 0.9f - 0.1f * i, kEps);
    // A cone of angle 0 sends particles straight up at speed 1, so height equals age.
    EXPECT_NEAR(p.position.y, p.age, kEps);  // moved for as long as it lived
  }
}

TEST_F(ParticlesTest, StartDelayAndLoopsTimeTheBursts) {
  // The delay is spent once, before the first cycle. Cycles of 0.5 s then begin at 0.5 s and 1 s,
  // and each fires its own burst. The 20 s life keeps the first five alive, so the count goes from
  // 5 to 10.
  ParticleSystem* ps = Spawn(R"({"duration": 0.5, "looping": true, "startDelay": 0.5, "startLifetime": 20,
                                 "bursts": [{"time": 0, "count": 5}]})");
  engine_.RunFrames(22);  // 0.49 s
  EXPECT_EQ(ps->particles().size(), 0u);
  // A system waiting out its delay already counts as playing and alive, although it has no
  // particles yet.
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  engine_.RunFrames(1);  // 0.51 s
  EXPECT_EQ(ps->particles().size(), 5u);
  engine_.RunFrames(17);  // 0.89 s
  EXPECT_EQ(ps->particles().size(), 5u);
  engine_.RunFrames(6);  // 1.02 s: the second cycle began at 1 s
  EXPECT_EQ(ps->particles().size(), 10u);
}

TEST_F(ParticlesTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps =
      Spawn(R"({"duration": 0.1, "bursts": [{"time": 0, "count": 10}], "startLifetime": 0.5})");
  engine_.RunFrames(22);  // 0.49 s
  EXPECT_EQ(ps->particles().size(), 10u);
  // The 0.1 s duration ended long ago, but a system that does not loop still counts as playing
  // while particles from it are alive.
  EXPECT_TRUE(ps->isPlaying());
  engine_.RunFrames(1);  // 0.51 s
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_FALSE(ps->isAlive());
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();  // over, so it starts again
  engine_.RunFrames(1);
  EXPECT_EQ(ps->particles().size(), 10u);
}

TEST_F(ParticlesTest, StopEndsEmissionButLetsParticlesFinish) {
  ParticleSystem* ps = Spawn(R"({"duration": 1, "looping": true, "rateOverTime": 20, "startLifetime": 1})");
  engine_.RunFrames(45);
  // With 20 born per second and a life of one second, the emitter has been filling for just one
  // lifetime, so the oldest particles are close to their end when the stop comes.
  const size_t live = ps->particles().size();
  ASSERT_GT(live, 0u);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  engine_.RunFrames(10);
  EXPECT_LT(ps->particles().size(), live);
  for (const auto& p : ps->particles()) EXPECT_GT(p.age, 10 * kFrame);  // none born after the stop
  // Together with the 10 frames before, this makes 46 frames or 1.02 s since the stop, longer than
  // the one second life, so even the youngest particle is gone.
  engine_.RunFrames(36);
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticlesTest, ClearRemovesParticlesAndKeepsEmitting) {
  ParticleSystem* ps = Spawn(R"({"duration": 5, "rateOverTime": 45, "startLifetime": 10})");
  engine_.RunFrames(10);
  ps->Clear();
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_TRUE(ps->isPlaying());
  // At 45 per second one particle is due per frame, so the count of 1 shows that clearing neither
  // stopped the emitter nor brought the old particles back.
  engine_.RunFrames(1);
  EXPECT_EQ(ps->particles().size(), 1u);
}

// Builds win > sparks > stars, with an inactive system also below win and a sibling beside it.
// Play, Stop and Clear reach down the whole tree by default, and passing false limits them to the
// one system.
TEST_F(ParticlesTest, PlayWithChildrenPlaysEverySystemBelow) {
  const std::string burst = R"({"bursts": [{"time": 0, "count": 2}]})";
  GameObject* actorNode = GameObject::Create("actorNode");
  ParticleSystem* win = Spawn(burst, actorNode, "win", false);
  ParticleSystem* sparks = Spawn(burst, win->gameObject(), "sparks", false);
  ParticleSystem* stars = Spawn(burst, sparks->gameObject(), "stars", false);
  ParticleSystem* hidden = Spawn(burst, win->gameObject(), "hidden", false);
  // An inactive object is passed over when its parent's system plays.
  hidden->gameObject()->SetActive(false);
  ParticleSystem* other = Spawn(burst, actorNode, "other", false);

  actorNode->Find("win")->GetComponent<ParticleSystem>()->Play();
  engine_.RunFrames(1);
  for (ParticleSystem* ps : {win, sparks, stars})
    EXPECT_EQ(ps->particles().size(), 2u) << ps->gameObject()->name();
  EXPECT_FALSE(hidden->isPlaying());
  EXPECT_FALSE(other->isPlaying());

  win->Stop();
  EXPECT_FALSE(stars->isPlaying());
  // Clears sparks alone: stars, its child, keeps both particles.
  sparks->Clear(false);
  EXPECT_TRUE(sparks->particles().empty());
  EXPECT_EQ(stars->particles().size(), 2u);
  engine_.RunFrames(60);

  win->Play(false);
  EXPECT_TRUE(win->isPlaying());
  EXPECT_FALSE(sparks->isPlaying());
}

// The pace is the product of the time scale, the component's playbackSpeed and the effect's
// simulationSpeed. Unscaled time leaves out the first factor but not the other two.
TEST_F(ParticlesTest, TimeScaleAndSpeedsSetThePace) {
  struct Case {
    float timeScale;
    bool unscaled;
    float playbackSpeed;
    // Kept as text because it is pasted into the effect's JSON, unlike the other settings, which
    // are set on the component or the clock.
    const char* simulationSpeed;
    size_t count;
  };
  // The base case is 45/s for 0.2 s, so 9. Either halving gives 4.5, of which 4 are born; doubling
  // gives 18; a time scale of 0 gives none unless the system runs on unscaled time.
  for (const Case& c :
       {Case{1, false, 1, "1", 9}, Case{0, false, 1, "1", 0}, Case{0, true, 1, "1", 9},
        Case{0.5f, false, 1, "1", 4}, Case{1, false, 2, "1", 18}, Case{1, false, 1, "0.5", 4}}) {
    SCOPED_TRACE(testing::Message() << c.timeScale << " " << c.unscaled << " " << c.playbackSpeed << " "
                                    << c.simulationSpeed);
    engine::Time::SetTimeScale(c.timeScale);
    ParticleSystem* ps = Spawn(std::string(R"({"duration": 10, "startLifetime": 20, "rateOverTime": 45,
                                               "simulationSpeed": )") +
                               c.simulationSpeed + "}");
    ps->useUnscaledTime = c.unscaled;
    ps->playbackSpeed = c.playbackSpeed;
    engine_.RunFrames(9);  // 0.2 s
    EXPECT_EQ(ps->particles().size(), c.count);
    GameObject::Destroy(ps->gameObject());
  }
  engine::Time::SetTimeScale(1);
}

// --- Motion ----------------------------------------------------------------

// Where each particle was born: its position less what its velocity moved it.
Vector3 BirthPlace(const ParticleSystem::Particle& p) { return p.position - p.velocity * p.age; }

TEST_F(ParticlesTest, ShapesPlaceAndAimTheirParticles) {
  struct Case {
    const char* shape;
    Vector3 rotation;
    void (*check)(Vector3 born, Vector3 dir);
  };
  const Case cases[] = {
      {R"({"type": "sphere", "radius": 2})",
       {},
       [](Vector3 born, Vector3 dir) {
         EXPECT_LE(Length(born), 2 + kEps);
         // Outwards, along the line from the middle.
         EXPECT_NEAR(born.x * dir.x + born.y * dir.y + born.z * dir.z, Length(born), 1e-3f);
       }},
      {R"({"type": "sphere"})", {}, [](Vector3 born, Vector3) { EXPECT_NEAR(Length(born), 0, kEps); }},
      {R"({"type": "circle", "radius": 2})",
       {},
       [](Vector3 born, Vector3 dir) {
         EXPECT_LE(Length(born), 2 + kEps);
         EXPECT_NEAR(born.z, 0, kEps);
         EXPECT_NEAR(dir.z, 0, kEps);
       }},
      {R"({"type": "cone", "radius": 0.5, "angle": 30})",
       {},
       [](Vector3 born, Vector3 dir) {
         EXPECT_NEAR(born.y, 0, kEps);
         EXPECT_LE(Length(born), 0.5f + kEps);
         // A direction within 30 degrees of up has a y of at least cos 30, about 0.866.
         EXPECT_GE(dir.y, std::cos(30 * engine::kDeg2Rad) - kEps);
       }},
      // The object's turn turns the cone: up becomes -x.
      {R"({"type": "cone", "angle": 10})",
       {0, 0, 90},
       [](Vector3, Vector3 dir) { EXPECT_LE(dir.x, -std::cos(10 * engine::kDeg2Rad) + kEps); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    // No speed or gravity is given. The default speed of 1 lets the velocity double as a unit
    // direction, and without gravity it stays constant, which working back to the birth place
    // relies on.
    ParticleSystem* ps =
        Spawn(std::string(R"({"bursts": [{"time": 0, "count": 40}], "shape": )") + c.shape + "}");
    // The turn has to be set before the first frame, since that is when the burst takes its
    // directions from the object.
    ps->gameObject()->SetLocalEulerAngles(c.rotation);
    engine_.RunFrames(1);
    ASSERT_EQ(ps->particles().size(), 40u);
    for (const auto& p : ps->particles()) {
      EXPECT_NEAR(Length(p.velocity), 1, kEps);
      c.check(BirthPlace(p), p.velocity);
    }
    GameObject::Destroy(ps->gameObject());
  }
}

TEST_F(ParticlesTest, GravityPullsDownAndSpeedPicksWithinItsRange) {
  ParticleSystem* ps = Spawn(R"({"bursts": [{"time": 0, "count": 30}], "startSpeed": [2, 4], "gravity": 10,
                                 "startLifetime": 5, "shape": {"type": "cone", "angle": 0}})");
  engine_.RunFrames(1);
  std::vector<float> speeds;
  // Gravity has already slowed each particle by 10 times its age, so adding that back recovers the
  // speed it started with. The cone of angle 0 puts all of that speed into y.
  for (const auto& p : ps->particles()) speeds.push_back(p.velocity.y + 10 * p.age);
  // The 5 s life outlasts this run of 1 s in total, so no particle is removed and index i still
  // means the same particle as in speeds.
  engine_.RunFrames(44);
  for (size_t i = 0; i < speeds.size(); ++i) {
    EXPECT_GE(speeds[i], 2 - kEps);
    EXPECT_LE(speeds[i], 4 + kEps);
    EXPECT_NEAR(ps->particles()[i].velocity.y, speeds[i] - 10 * ps->particles()[i].age, 1e-3f);
  }
  // Guards against a range that collapses to a single value, which would pass the bounds checks
  // above.
  EXPECT_NE(*std::min_element(speeds.begin(), speeds.end()), *std::max_element(speeds.begin(), speeds.end()));
}

TEST_F(ParticlesTest, WorldParticlesStayWhereTheyWereBornLocalOnesFollow) {
  const std::string still = R"({"bursts": [{"time": 0, "count": 3}], "startSpeed": 0, "startLifetime": 5})";
  ParticleSystem* world = Spawn(still, nullptr, "world");
  ParticleSystem* local = Spawn(still, nullptr, "local");
  local->simulationSpace = ParticleSystem::SimulationSpace::Local;
  // The position is set before the first frame so that the burst is born there; moving the objects
  // afterwards separates the two spaces. A world particle keeps the birth point, while a local one
  // stores an offset, here zero, that is applied to wherever the object is now.
  for (ParticleSystem* ps : {world, local}) ps->gameObject()->SetPosition({1, 1.5f, 2});
  engine_.RunFrames(1);
  for (ParticleSystem* ps : {world, local}) ps->gameObject()->SetPosition({5, 0, 0});
  engine_.RunFrames(1);
  for (const auto& p : world->particles()) EXPECT_EQ(world->WorldPosition(p), (Vector3{1, 1.5f, 2}));
  for (const auto& p : local->particles()) {
    EXPECT_EQ(p.position, (Vector3{0, 0, 0}));
    EXPECT_EQ(local->WorldPosition(p), (Vector3{5, 0, 0}));
  }
}

TEST_F(ParticlesTest, TheSameSeedReplaysTheSameParticles) {
  // Seeding comes before the spawn so that every random pick of the run follows from the seed.
  // After 20 frames (0.44 s) the shortest life of 0.5 s has not ended, so the result covers all
  // particles born.
  auto run = [this](uint64_t seed) {
    engine::Random::Get().Seed(seed);
    ParticleSystem* ps = Spawn(R"({"duration": 1, "rateOverTime": 30, "bursts": [{"time": 0, "count": 10}],
                                   "startLifetime": [0.5, 1], "startSpeed": [1, 3], "startSize": [0.1, 0.3],
                                   "startColor": ["#ff0000ff", "#0000ffff"], "shape": {"type": "sphere", "radius": 1}})");
    engine_.RunFrames(20);
    std::vector<float> out;
    for (const auto& p : ps->particles())
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.velocity.x, p.lifetime, p.startSize,
                             p.startColor.r, p.startColor.b});
    GameObject::Destroy(ps->gameObject());
    engine_.RunFrames(1);
    return out;
  };
  std::vector<float> first = run(7);
  EXPECT_FALSE(first.empty());
  // The floats are compared exactly, without a tolerance: a replay must repeat to the last bit.
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

// --- Delayed destroys and effects from content ----------------------------

TEST_F(ParticlesTest, DestroyAfterWaitsItsTimeThenDestroys) {
  struct Case {
    bool unscaled;
    float timeScale;
  };
  // The second case stops game time altogether, so only a countdown on unscaled time can finish.
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.unscaled);
    engine::Time::SetTimeScale(c.timeScale);
    Weak<GameObject> effect = GameObject::Create("effect");
    engine::DestroyAfter(effect.Get(), 2, c.unscaled);
    engine_.RunSeconds(1.9);
    EXPECT_TRUE(effect);
    engine_.RunSeconds(0.1);
    // The requested times add up to exactly 2 s; the extra frame takes the clock clearly past it,
    // so the check does not hang on rounding at the boundary.
    engine_.RunFrames(1);
    EXPECT_FALSE(effect);
  }
  // On game time, a paused game keeps it.
  Weak<GameObject> paused = GameObject::Create("paused");
  // The time scale is still 0 here from the last case of the loop, which is what pauses the game.
  // The countdown runs on game time by default, so 3 s of frames do not use up its 2 s.
  engine::DestroyAfter(paused.Get(), 2);
  engine_.RunSeconds(3);
  EXPECT_TRUE(paused);
  engine::Time::SetTimeScale(1);
}

// A resources folder with an effect, a broken one, and a template using it.
class EffectContentTest : public ParticlesTest {
 protected:
  EffectContentTest() {
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal clears what an earlier run with the same id may have left. root_ must be set before
    // the first Write, which builds its paths on it.
    root_ = fs::temp_directory_path() / ("effects-test-" + std::to_string(getpid()));
    fs::remove_all(root_);
    Write("Effect/born_burst.particles", R"({"duration": 0.5, "bursts": [{"time": 0, "count": 12}],
                                             "startSpeed": 0, "startLifetime": 1})");
    Write("Effect/bad.particles", R"({"duration": -2})");
    Write("Effect/born.json", R"({"name": "born", "components": [{"type": "ParticleSystem",
                                  "effect": "Effect/born_burst", "simulationSpace": "World"}]})");
    engine::Resources::SetRoot(root_.string());
  }
  // Points the resources away from the folder before deleting it.
  ~EffectContentTest() override {
    engine::Resources::SetRoot("");
    fs::remove_all(root_);
  }
  // Creates missing parent folders first, because opening an output stream does not. The stream is
  // a temporary that closes at the end of its statement, so the file is complete before anything
  // loads it.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  fs::path root_;
};

TEST_F(EffectContentTest, EffectFilesLoadThroughTheResources) {
  auto fx = engine::Resources::Load<ParticleEffect>("Effect/born_burst");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->path(), "Effect/born_burst");
  ASSERT_EQ(fx->bursts.size(), 1u);
  EXPECT_EQ(fx->bursts[0].count, 12);
  // A file that exists but is invalid throws instead of giving null, and the error names the
  // resource path without the file extension.
  try {
    engine::Resources::Load<ParticleEffect>("Effect/bad");
    ADD_FAILURE() << "loaded a bad effect";
  } catch (const AssetError& e) {
    EXPECT_STREQ(e.what(), "particle effect 'Effect/bad': 'duration': must be positive");
  }
}

// The born effect as the fight page uses it: a copy under the actors at
// height 1.5, gone 2 s later.
TEST_F(EffectContentTest, ASpawnedEffectPlaysWhereItIsPutAndGoesAfterTwoSeconds) {
  auto born = engine::Resources::Load<engine::Template>("Effect/born");
  ASSERT_NE(born, nullptr);
  GameObject* actorNode = GameObject::Create("actorNode");
  Weak<GameObject> copy = born->Instantiate(actorNode);
  // The copy is moved before its first frame. Its particles live in world space, so they are born
  // at this point and, with a speed of 0, stay there exactly.
  copy->SetPosition({3, 1.5f, -8});
  engine::DestroyAfter(copy.Get(), 2);
  engine_.RunFrames(1);
  auto* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_EQ(ps->particles().size(), 12u);
  for (const auto& p : ps->particles()) EXPECT_EQ(p.position, (Vector3{3, 1.5f, -8}));
  // With the frame already run this comes to 1.82 s, still short of 2. The next 0.2 s and one more
  // frame reach 2.04 s.
  engine_.RunSeconds(1.8);
  EXPECT_TRUE(copy);
  engine_.RunSeconds(0.2);
  engine_.RunFrames(1);
  EXPECT_FALSE(copy);
}

// --- Drawing ---------------------------------------------------------------

// The soft dot is not quite opaque a few pixels off its middle.
bool Near(uint32_t got, uint32_t want, int tolerance = 8) {
  // Compares the four bytes of the packed pixels separately, alpha included. A plain difference of
  // the two integers would let a small change in a high byte outweigh everything below it.
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// Packs red into the lowest byte and full alpha into the highest, the layout the pixel checks
// compare with: pure red is 0xFF0000FF. Each channel must be within 0 to 255, or it spills into
// its neighbour.
uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

// Counts what a draw hands over.
class CountingRenderer final : public engine::Renderer {
 public:
  int Width() const override { return 200; }
  int Height() const override { return 200; }
  void BeginFrame(Color) override {}
  void SetClip(const std::optional<engine::PixelRect>&) override {}
  void DrawTriangles(const engine::Texture*, std::span<const engine::Vertex>,
                     std::span<const int> indices) override {
    // Three indices make a triangle. Counts add up over calls, so a test sets the total back to 0
    // between the draws it wants to tell apart.
    triangles += int(indices.size()) / 3;
  }
  void EndFrame() override {}
  bool SaveSnapshot(const std::string&) override { return false; }
  int UploadCount() const override { return 0; }
  int triangles = 0;
};

// A 200 x 200 frame over a black clear, with a camera looking straight at
// the origin: world (x, y) lands at (100 + 40 x, 100 + 40 y) from the lower left.
class ParticlePixelsTest : public ParticlesTest {
 protected:
  ParticlePixelsTest() : screen_(engine::SdlRenderer::Offscreen(200, 200)) {
    engine_.SetRenderer(screen_.get());
    engine_.clearColor = {0, 0, 0, 1};
    camera_ = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  }
  // The engine was given a plain pointer to the renderer, so it is detached here, before the
  // members are destroyed and screen_ frees it.
  ~ParticlePixelsTest() override { engine_.SetRenderer(nullptr); }

  std::unique_ptr<engine::SdlRenderer> screen_;
  engine::Camera* camera_;
};

TEST_F(ParticlePixelsTest, AWorldBurstShowsWhereTheCameraPutsIt) {
  ParticleSystem* ps = Spawn(R"({"bursts": [{"time": 0, "count": 1}], "startSpeed": 0, "startLifetime": 5,
                                 "startSize": 0.5, "startColor": "#ff0000ff"})");
  // World (1, 0.5) lands 140 across and 120 up. PixelAt counts rows from the top, which makes that
  // row 200 - 120 = 80. The z of 3 does not shift or shrink the square.
  ps->gameObject()->SetPosition({1, 0.5f, 3});
  engine_.RunFrames(1);
  // (140, 120) from the lower left; the square is 20 pixels wide.
  EXPECT_TRUE(Near(screen_->PixelAt(140, 80), Rgb(255, 0, 0))) << std::hex << screen_->PixelAt(140, 80);
  // The square spans 130 to 150 across and 70 to 90 down. The last two points lie 5 pixels beyond
  // its right and lower edges, and the first is the middle of the frame, where it would show if
  // the object's position were ignored.
  for (auto [x, y] : {std::pair{100, 100}, {155, 80}, {140, 95}})
    EXPECT_TRUE(Near(screen_->PixelAt(x, y), Rgb(0, 0, 0))) << x << "," << y;
}

// The older particle is nearer the camera; drawn far to near, it covers
// the younger one behind it whatever order they were born in.
TEST_F(ParticlePixelsTest, ParticlesDrawFarthestFirst) {
  ParticleSystem* ps = Spawn(R"({"duration": 1, "startSpeed": 0, "startLifetime": 1, "startSize": 0.5,
                                 "bursts": [{"time": 0, "count": 1}, {"time": 0.15, "count": 1}],
                                 "colorOverLifetime": [[0, "#0000ffff"], [0.1, "#0000ffff"],
                                                       [0.11, "#ff0000ff"], [1, "#ff0000ff"]]})");
  engine_.RunFrames(1);
  // Moving the object between the two bursts separates the particles in depth: the first was born
  // at z = 0 in world space and stays there, the second will be born at z = 5.
  ps->gameObject()->SetPosition({0, 0, 5});
  // Ten frames in all make 0.22 s. The first particle is then past the 0.11 key and red, while the
  // second, born at 0.15 s, is about 0.07 s old and still blue. Colour therefore tells which one
  // ended up on top.
  engine_.RunFrames(9);
  ASSERT_EQ(ps->particles().size(), 2u);
  EXPECT_EQ(ps->particles()[0].position.z, 0);  // born first, near
  EXPECT_EQ(ps->particles()[1].position.z, 5);
  EXPECT_TRUE(Near(screen_->PixelAt(100, 100), Rgb(255, 0, 0))) << std::hex << screen_->PixelAt(100, 100);
}

TEST_F(ParticlePixelsTest, UIParticlesLeaveTheWorldPassAlone) {
  ParticleSystem* ps = Spawn(R"({"bursts": [{"time": 0, "count": 4}], "startSpeed": 0})");
  engine_.RunFrames(1);
  CountingRenderer counter;
  // Draws straight into the counter, outside any frame. Four particles as squares of two triangles
  // each give 8.
  ps->DrawWorld(*camera_, counter);
  EXPECT_EQ(counter.triangles, 8);
  auto* ui = ps->gameObject()->AddComponent<UIParticles>();
  counter.triangles = 0;
  ps->DrawWorld(*camera_, counter);
  EXPECT_EQ(counter.triangles, 0);
  // Only an enabled UIParticles takes the system out of the world pass. The counter needs no reset
  // here, as the draw before left it at 0.
  ui->SetEnabled(false);
  ps->DrawWorld(*camera_, counter);
  EXPECT_EQ(counter.triangles, 8);
}

// An interface effect in a 200 x 200 canvas, centred at (100, 100).
class UIParticlesTest : public ParticlePixelsTest {
 protected:
  UIParticlesTest() {
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    panel_ = GameObject::Create("panel", canvas_);
    // The panel fills the canvas, so the positions given to effects inside it are canvas pixels.
    PlaceRect(panel_, {0, 0, 200, 200});
  }
  ParticleSystem* UiEffect(const std::string& json, Vector3 at = {100, 100, 0}) {
    ParticleSystem* ps = Spawn(json, panel_, "fx");
    ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    // The centred pivot puts the rect's own origin at the given point, so particles born at the
    // object's origin appear around that point and not at a corner.
    PlaceRect(ps->gameObject(), {at.x, at.y, 60, 60})->SetPivot({0.5f, 0.5f});
    ps->gameObject()->AddComponent<UIParticles>()->SetRaycastTarget(false);
    return ps;
  }
  GameObject* canvas_;
  GameObject* panel_;
};

TEST_F(UIParticlesTest, TheMeshLiesInTheRectSpaceInEitherSimulationSpace) {
  // World particles hold world positions and local ones hold offsets, yet both must reach the mesh
  // relative to the rect. It sits off centre at (150, 40), so positions left unconverted would
  // fall far outside the bounds checked below.
  for (auto space : {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
    SCOPED_TRACE(int(space));
    ParticleSystem* ps = UiEffect(R"({"bursts": [{"time": 0, "count": 20}], "startSpeed": 0, "startSize": 8,
                                      "shape": {"type": "circle", "radius": 10}})",
                                  {150, 40, 0});
    // Replaces the Local setting from UiEffect before the first frame, so the burst is born in the
    // space under test.
    ps->simulationSpace = space;
    engine_.RunFrames(1);
    engine::UiMesh mesh;
    ps->gameObject()->GetComponent<UIParticles>()->PopulateMesh(mesh);
    ASSERT_EQ(mesh.Batches().size(), 1u);
    EXPECT_EQ(mesh.Batches()[0].texture, ps->effect->DrawTexture());
    // Twenty particles with four corners each, all in one batch because they share one texture.
    ASSERT_EQ(mesh.Batches()[0].corners.size(), 80u);
    for (const auto& c : mesh.Batches()[0].corners) {
      // A centre lies at most 10 from the origin and a square of size 8 reaches 4 further, so no
      // corner passes 14 on either axis.
      EXPECT_LE(std::abs(c.position.x), 14 + kEps);
      EXPECT_LE(std::abs(c.position.y), 14 + kEps);
    }
    GameObject::Destroy(ps->gameObject());
    engine_.RunFrames(1);
  }
}

TEST_F(UIParticlesTest, DrawsInTheCanvasFadedByItsGroups) {
  ParticleSystem* ps = UiEffect(R"({"bursts": [{"time": 0, "count": 1}], "startSpeed": 0, "startSize": 40,
                                    "startLifetime": 5, "startColor": "#ff0000ff"})");
  auto* group = panel_->AddComponent<engine::CanvasGroup>();
  // The particle lives for 5 s, so the same one is seen in all three frames and only the group's
  // alpha changes. Fading red over the black clear scales the channel: 255, then 128, then 0.
  for (float alpha : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(alpha);
    group->alpha = alpha;
    engine_.RunFrames(1);
    ASSERT_EQ(ps->particles().size(), 1u);
    EXPECT_TRUE(Near(screen_->PixelAt(100, 100), Rgb(int(std::lround(255 * alpha)), 0, 0)))
        << std::hex << screen_->PixelAt(100, 100);
    // The 40 pixel square ends at 120 across, so this point just outside it stays black at every
    // alpha.
    EXPECT_TRUE(Near(screen_->PixelAt(125, 100), Rgb(0, 0, 0)));
  }
}

}  // namespace
