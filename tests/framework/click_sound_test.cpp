/*
 * Covers ClickSound from two sides: the click event that ends in a voice on the audio device, and
 * the burst animation that a coroutine runs on UI images. Presses reach the event through a
 * MouseClickSender in the scene, and the sound tests read the device's journal as frame numbers.
 * Both fixtures set up the one ClickSound singleton and drop it afterwards, so that listeners and
 * image references do not pass from test to test.
 */
#include "framework/click_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_toolkit.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine_fixture.h"
#include "framework/event_center.h"
#include "framework/sound_manager.h"

namespace {

using engine::GameObject;
using engine::RecordingDevice;

// The click item on the toolkit and ClickSound listening; the bus outlives
// the test, so the listener is taken out again.
class ClickSoundTest : public EngineTest {
 protected:
  // The toolkit finds the sound by the item name "click", while the journal reports the clip's
  // path "Sound/click", which ClickFrames() filters by. Init() attaches the listener, so without
  // it a broadcast stays silent.
  ClickSoundTest() {
    auto clip = std::make_shared<engine::AudioClip>(std::vector<int16_t>(2000, 0));
    clip->SetPath("Sound/click");
    engine_.AudioKit().AddItem("click", clip, "Effect");
    ClickSound::Instance().Init();
  }
  // The listener is taken out while the instance still exists, since the delegate is matched by
  // that object's address. Dropped first, the instance would leave a dangling delegate on the bus.
  ~ClickSoundTest() override {
    EventCenter::RemoveListener(FrameworkEvent::OnMouseClickDown,
                                engine::Delegate<>(&ClickSound::Instance(), &ClickSound::OnClickDown));
    Singleton<ClickSound>::SetInstance(nullptr);
    Singleton<SoundManager>::SetInstance(nullptr);
  }

  // Frames in which the click started a voice.
  std::vector<int64_t> ClickFrames() {
    // Journal times are in seconds and frames last 1/45 s, so time * 45 gives the frame. Rounding
    // instead of truncating keeps a time of 0.04444 s (1.9998) at frame 2.
    std::vector<int64_t> frames;
    for (const auto& e : dynamic_cast<RecordingDevice&>(engine_.Audio()).Journal())
      if (e.kind == RecordingDevice::Event::Kind::Play && e.clip == "Sound/click")
        frames.push_back(std::lround(e.time * 45));
    return frames;
  }

  void Press() { engine_.GetInput().PressPointer({100, 200}); }
  void Release() { engine_.GetInput().ReleasePointer({100, 200}); }
};

TEST_F(ClickSoundTest, TheClickEventPlaysTheClickItem) {
  EventCenter::Broadcast(FrameworkEvent::OnMouseClickDown);
  engine_.RunFrames(1);
  EventCenter::Broadcast(FrameworkEvent::OnMouseClickDown);
  EXPECT_EQ(ClickFrames(), (std::vector<int64_t>{0, 1}));
}

// One frame passes first, so the press is noticed in frame 2 and merely held in 3 and 4. The next
// calls queue the release, a new press and its release together; that second click shows up in
// frame 6. The presses after SetActive(false) leave no voice.
TEST_F(ClickSoundTest, TheSenderClicksOncePerPressAndOnlyWhileActive) {
  GameObject* sender = GameObject::Create("clicks");
  sender->AddComponent<MouseClickSender>();
  engine_.RunFrames(1);
  Press();
  engine_.RunFrames(3);  // held: one click
  Release();
  Press();
  Release();  // a press and release within one frame still count
  engine_.RunFrames(3);
  sender->SetActive(false);
  Press();
  Release();
  engine_.RunFrames(3);
  EXPECT_EQ(ClickFrames(), (std::vector<int64_t>{2, 6}));
}

// ClickSound listens on the bus only and does not read the pointer itself.
TEST_F(ClickSoundTest, WithoutTheSenderAPressIsSilent) {
  Press();
  Release();
  engine_.RunFrames(3);
  EXPECT_TRUE(ClickFrames().empty());
}

}  // namespace

namespace {

// A burst's ring, centre and three sparks below its root, the pointer at
// (100, 200) on a screen without a camera.
class ClickBurstTest : public EngineTest {
 protected:
  // The images are handed to the singleton's weak references, while the scene keeps the objects
  // alive. The pointer is moved and a frame run before any burst starts, so the burst finds it in
  // place. With no camera, screen pixels are world positions, and the tests can compare with (100,
  // 200, 0) directly.
  ClickBurstTest() {
    GameObject* root = GameObject::Create("burst");
    ClickSound& click = ClickSound::Instance();
    click.burstRoot = root;
    click.ringImage = AddImage(root, "ring");
    click.centerImage = AddImage(root, "center");
    for (int i = 0; i < 3; ++i)
      click.particleImages.emplace_back(AddImage(root, "spark" + std::to_string(i)));
    engine_.GetInput().MovePointer({100, 200});
    engine_.Frame();
  }
  ~ClickBurstTest() override { Singleton<ClickSound>::SetInstance(nullptr); }

  static engine::Image* AddImage(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, parent)->AddComponent<engine::Image>();
  }
  static GameObject* Of(const engine::Weak<engine::Image>& image) { return image->gameObject(); }
  // The routine runs up to its first wait within this call, so the tests can check the starting
  // pose without running a frame.
  void Start() { engine_.Routines().Start(ClickSound::Instance().ClickBurstRoutine()); }
  ClickSound& click() { return ClickSound::Instance(); }
};

TEST_F(ClickBurstTest, RingAndCentreGrowAtThePointerThenFade) {
  Start();
  EXPECT_EQ(click().burstRoot->position(), (engine::Vector3{100, 200, 0}));
  EXPECT_EQ(Of(click().ringImage)->position(), (engine::Vector3{100, 200, 0}));
  EXPECT_EQ(Of(click().ringImage)->localScale(), (engine::Vector3{0.5f, 0.5f, 0}));
  EXPECT_FLOAT_EQ(click().ringImage->color().a, 0.5f);
  EXPECT_EQ(Of(click().centerImage)->localScale(), (engine::Vector3{0, 0, 0}));

  // At scale 0 scaled time stands still, so the growth seen below can only come from unscaled
  // time. The scale is global and is set back to 1 at the end of the test.
  engine::Time::SetTimeScale(0);  // the burst runs on real time
  engine_.RunSeconds(0.5);
  const float ringHalfWay = Of(click().ringImage)->localScale().x;
  EXPECT_GT(ringHalfWay, 0.5f);
  EXPECT_LT(ringHalfWay, 1.0f);
  EXPECT_FLOAT_EQ(click().ringImage->color().a, 0.5f) << "no fade before 0.7 s";

  engine_.RunSeconds(0.45);  // 0.95 s: the ring fades, the sparks begin to
  EXPECT_GT(click().ringImage->color().a, 0.0f);
  EXPECT_LT(click().ringImage->color().a, 0.5f);
  for (const auto& spark : click().particleImages) EXPECT_LT(spark->color().a, 1.0f);

  engine_.RunSeconds(0.4);  // 1.35 s: all done
  EXPECT_EQ(Of(click().ringImage)->localScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_EQ(Of(click().centerImage)->localScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_FLOAT_EQ(click().ringImage->color().a, 0.0f);
  EXPECT_FLOAT_EQ(click().centerImage->color().a, 0.0f);
  engine::Time::SetTimeScale(1);
}

// The distance is a whole number from 150 to 249, in a direction of its own for each spark. It is
// worked out again from x and y, so the lower bound of 149.99 and the tolerance of 0.01 leave room
// for float rounding.
TEST_F(ClickBurstTest, SparksFlyOutAWholeDistanceAtARandomSize) {
  Start();
  for (const auto& spark : click().particleImages) {
    const float size = Of(spark)->localScale().x;
    EXPECT_GE(size, 0.3f);
    EXPECT_LE(size, 1.0f);
    EXPECT_EQ(Of(spark)->localScale().y, size);
    EXPECT_EQ(Of(spark)->localPosition(), (engine::Vector3{0, 0, 0}));
  }
  engine_.RunSeconds(1.3);
  for (const auto& spark : click().particleImages) {
    const engine::Vector3 p = Of(spark)->localPosition();
    const float distance = std::sqrt(p.x * p.x + p.y * p.y);
    EXPECT_GE(distance, 149.99f);
    EXPECT_LT(distance, 250.0f);
    EXPECT_NEAR(distance, std::round(distance), 0.01f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_FLOAT_EQ(spark->color().a, 0.0f);
  }
}

// The ring is checked before the first change: the routine is done as soon as it is made, the root
// has not moved to the pointer, and the centre keeps its scale of 1, where a running burst would
// have set it to 0.
TEST_F(ClickBurstTest, WithoutARingNothingHappens) {
  click().ringImage.Reset();
  engine::Routine burst = click().ClickBurstRoutine();
  EXPECT_TRUE(burst.Done());
  EXPECT_EQ(click().burstRoot->position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(Of(click().centerImage)->localScale(), (engine::Vector3{1, 1, 1}));
}

}  // namespace
