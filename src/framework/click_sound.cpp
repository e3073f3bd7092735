/*
 * Answers pointer presses with a click sound and holds a timed burst of images. MouseClickSender
 * turns a press into a bus event, and ClickSound plays the sound for it once Init has subscribed.
 * The click handler does not start the burst, which is a routine of its own: it rewinds earlier
 * tweens, places and grows the images, then fades them in two stages.
 */
#include "framework/click_sound.h"

#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "framework/event_center.h"
#include "framework/sound_manager.h"

namespace {

constexpr float kGrowSeconds = 1.0f;
constexpr float kSparkSeconds = 1.2f;
constexpr float kRingHoldSeconds = 0.7f;
constexpr float kRingFadeSeconds = 0.3f;
constexpr float kSparkHoldSeconds = 0.15f;
constexpr float kSparkFadeSeconds = 0.15f;
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};

// Fades work on the image, while growing and moving work on its object, so both are rewound. This
// must come before the start values are set, since rewinding puts tweened values back to where
// they began.
void Rewind(engine::Image* image) {
  engine::Tweens::RewindTweensOf(image);
  engine::Tweens::RewindTweensOf(image->gameObject());
}

// Real time, so a paused game still shows the whole burst.
void FadeOut(engine::Image* image, float seconds) {
  // Only the alpha is tweened; the rest of the colour is read anew at each step and kept. The
  // lambdas hold a raw pointer, so the link to the image must end the tween along with it.
  engine::Tweens::To([image] { return image->color().a; },
                     [image](float a) {
                       engine::Color c = image->color();
                       c.a = a;
                       image->SetColor(c);
                     },
                     0.0f, seconds)
      .SetLink(image)
      .SetUpdate(true);
}

void Grow(engine::Image* image) {
  engine::Tweens::Scale(image->gameObject(), 1.0f, kGrowSeconds).SetUpdate(true);
}

void LaunchSpark(engine::Image* spark) {
  engine::Random& random = engine::Random::Get();
  engine::GameObject* o = spark->gameObject();
  Rewind(spark);
  o->SetLocalPosition({0, 0, 0});
  spark->SetColor(kOpaqueWhite);
  // A spark keeps this random size for its whole flight; unlike the ring and the centre, it does
  // not grow.
  const float size = random.Range(0.3f, 1.0f);
  o->SetLocalScale({size, size, 1});
  const engine::Vector3 up = o->rotation().Rotate({0, 1, 0});
  const auto turn = static_cast<float>(random.Range(0, 360));
  // Turns the object's own up direction about z. For an unrotated object, a turn of 90 gives (-1,
  // 0, 0), and a distance of 200 then ends the flight at (-200, 0, 0).
  const engine::Vector3 direction = engine::Quaternion::AngleAxis(turn, {0, 0, 1}).Rotate(up);
  const auto distance = static_cast<float>(random.Range(150, 250));
  engine::Tweens::LocalMove(o, direction * distance, kSparkSeconds).SetUpdate(true);
}

}  // namespace

void ClickSound::Init() {
  EventCenter::AddListener(FrameworkEvent::OnMouseClickDown,
                           engine::Delegate<>(this, &ClickSound::OnClickDown));
}

void ClickSound::OnClickDown() { SoundManager::Instance().PlaySound(SoundId::click); }

engine::Vector3 ClickSound::PointerPoint() const {
  const engine::Vector2 screen = engine::Input::mousePosition();
  engine::Vector3 point{screen.x, screen.y, 0};
  if (const engine::Camera* camera = uiCamera.Get())
    point = camera->ScreenPointToRay(screen).GetPoint(engine::Camera::kRayBackoff);
  point.z = 0;
  return point;
}

engine::Routine ClickSound::ClickBurstRoutine() {
  engine::Image* ring = ringImage.Get();
  engine::Image* center = centerImage.Get();
  engine::GameObject* root = burstRoot.Get();
  // These raw pointers are used only up to the first wait.
  if (!ring || !center || !root) co_return;
  Rewind(ring);
  Rewind(center);
  root->SetPosition(PointerPoint());
  for (const auto& spark : particleImages)
    if (engine::Image* image = spark.Get()) LaunchSpark(image);

  ring->gameObject()->SetPosition(root->position());
  ring->gameObject()->SetLocalScale({0.5f, 0.5f, 0});
  ring->SetColor({1, 1, 1, 0.5f});
  center->gameObject()->SetLocalScale({0, 0, 0});
  center->SetColor(kOpaqueWhite);
  Grow(ring);
  Grow(center);
  co_await engine::WaitSecondsRealtime(kRingHoldSeconds);

  // Images may be destroyed during a wait, so the weak references are asked again here and for the
  // sparks below.
  for (const engine::Weak<engine::Image>& image : {ringImage, centerImage})
    if (image) FadeOut(image.Get(), kRingFadeSeconds);
  // Counted from the start of the ring's fade: the sparks fade from 0.7 + 0.15 = 0.85 s to 1.0 s,
  // when the ring is gone too, and so vanish before their 1.2 s flight ends.
  co_await engine::WaitSecondsRealtime(kSparkHoldSeconds);

  for (const auto& spark : particleImages)
    if (engine::Image* image = spark.Get()) FadeOut(image, kSparkFadeSeconds);
}

void MouseClickSender::Update() {
  if (engine::Input::GetMouseButtonDown(0)) EventCenter::Broadcast(FrameworkEvent::OnMouseClickDown);
}
