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
  ClickSoundTest() {
    auto clip = std::make_shared<engine::AudioClip>(std::vector<int16_t>(2000, 0));
    clip->SetPath("Sound/click");
    engine_.AudioKit().AddItem("click", clip, "Effect");
    ClickSound::Instance().Init();
  }
  ~ClickSoundTest() override {
    EventCenter::RemoveListener(FrameworkEvent::OnMouseClickDown,
                                engine::Delegate<>(&ClickSound::Instance(), &ClickSound::OnClickDown));
    Singleton<ClickSound>::SetInstance(nullptr);
    Singleton<SoundManager>::SetInstance(nullptr);
  }

  // Frames in which the click started a voice.
  std::vector<int64_t> ClickFrames() {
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

TEST_F(ClickSoundTest, WithoutTheSenderAPressIsSilent) {
  Press();
  Release();
  engine_.RunFrames(3);
  EXPECT_TRUE(ClickFrames().empty());
}

}  // namespace
