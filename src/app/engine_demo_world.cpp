/*
 * Builds a small playable world whose pictures, sound, clip and particle settings are all made in
 * code. BuildDemoWorld creates the fighters first and the board last, because each cell keeps weak
 * references to the hero's animator and to the speaker. A press on a cell sets the "attack"
 * trigger and plays the blip; halfway through the attack clip, AttackEvent plays the sparks and
 * flashes the enemy. The parts meet by name only: the events registered in BuildDemoWorld and the
 * trigger set by DemoCell must match the controller text.
 */
#include "app/engine_demo_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/animation/animation_events.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/effects/particle_system.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/sprite_renderer.h"

using namespace engine;

namespace {

constexpr int kCellLayer = 9;

// Red lands in the lowest byte and alpha in the highest. Channels are clamped before scaling, so
// an out-of-range value cannot spill into its neighbour; 0.35 becomes 89.
uint32_t Pack(Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// A round little fighter: a body of its colour with two eyes, standing on
// its lower edge.
std::shared_ptr<Sprite> FighterSprite(Color body) {
  constexpr int w = 64, h = 80;
  auto t = std::make_shared<Texture>(w, h);
  // Coverage of a pixel by a disc, falling from 1 to 0 over the last pixel of the radius for a
  // soft edge: with r = 30, a distance of 29.5 gives 0.5.
  auto disc = [](float x, float y, float cx, float cy, float r) {
    return std::clamp(r - std::hypot(x - cx, y - cy), 0.0f, 1.0f);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // The body is a disc joined to a block from row 48 down, which makes the feet flat. The next
      // line clears the last two rows, 78 and 79.
      float shape = std::max(disc(px, py, 32, 48, 30), px > 6 && px < 58 && py > 48 ? 1.0f : 0.0f);
      shape = std::min(shape, py < 78 ? 1.0f : 0.0f);
      Color c = body;
      c.a = shape;
      // Whites first, then pupils over them, shifted by two pixels across and one down. Both keep
      // the body's alpha, so an eye never shows outside the silhouette.
      if (disc(px, py, 22, 40, 7) > 0 || disc(px, py, 42, 40, 7) > 0) c = {1, 1, 1, shape};
      if (disc(px, py, 24, 41, 3) > 0 || disc(px, py, 44, 41, 3) > 0) c = {0.1f, 0.1f, 0.15f, shape};
      t->At(x, y) = Pack(c);
    }
  t->MarkChanged();
  return Sprite::Create(t, {0, 0, float(w), float(h)}, {0.5f, 0}, {}, 24);
}

// The tile is white so that a renderer's colour can tint it. Pixels less than 3 from an edge form
// a stronger border: column 2 is at 2.5 and belongs to it, column 3 is at 3.5 and does not.
std::shared_ptr<Sprite> TileSprite() {
  constexpr int s = 48;
  auto t = std::make_shared<Texture>(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float edge = std::min({x + 0.5f, y + 0.5f, s - x - 0.5f, s - y - 0.5f});
      t->At(x, y) = Pack({1, 1, 1, edge < 3 ? 0.9f : 0.35f});
    }
  t->MarkChanged();
  return Sprite::Create(t, {0, 0, float(s), float(s)}, {0.5f, 0.5f}, {}, 18);
}

// A short blip, synthesised: the sound of a tap on the board.
std::shared_ptr<AudioClip> BlipClip() {
  // An eighth of a second: 22050 / 8 gives 2756 samples, or 5512 bytes of sound after the 44-byte
  // header.
  constexpr int rate = 22050, samples = rate / 8;
  std::string wav(44 + samples * 2, '\0');
  // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
  };
  std::memcpy(wav.data(), "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 5548 of 5556.
  put(4, 36 + samples * 2, 4);
  std::memcpy(wav.data() + 8, "WAVEfmt ", 8);
  // The format block: 16 bytes long, plain PCM, one channel, the sample rate, bytes per second, 2
  // bytes per sample frame, 16 bits per sample.
  put(16, 16, 4), put(20, 1, 2), put(22, 1, 2), put(24, rate, 4), put(28, rate * 2, 4), put(32, 2, 2),
      put(34, 16, 2);
  std::memcpy(wav.data() + 36, "data", 4);
  put(40, samples * 2, 4);
  for (int i = 0; i < samples; ++i) {
    // The envelope is down to about 0.02 at the last sample, so the blip fades out instead of
    // ending in a click. It also bends the pitch, whose factor slides from 1100 towards 660.
    double t = double(i) / rate, envelope = std::exp(-t * 30);
    double v = std::sin(6.2832 * (660 + 440 * envelope) * t) * envelope * 0.5;
    // The step through int16_t keeps the sign bits of negative samples. With the 0.5 gain, values
    // stay within about 16383 either way and cannot overflow.
    put(44 + i * 2, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)), 2);
  }
  auto clip = AudioClip::Decode(wav, "Audio/demo_blip");
  clip->SetPath("Audio/demo_blip");
  return clip;
}

// The lunge peaks at z 2.5 and scale 1.15 at 0.25 s, the same moment as AttackEvent, so the hit
// shows at full reach. Move the event and the curve keys together.
constexpr const char* kFighterController = R"({
  "defaultState": "idle",
  "states": [
    {"name": "idle", "length": 1.2, "loop": true, "curves": {"y": [[0, 0], [0.6, 0.25], [1.2, 0]]}},
    {"name": "attack", "length": 0.5, "next": "idle",
     "events": [{"time": 0.25, "function": "AttackEvent"}, {"time": 0.5, "function": "AttackAnimationOver"}],
     "curves": {"z": [[0, 0], [0.25, 2.5], [0.5, 0]], "scale": [[0, 1], [0.25, 1.15], [0.5, 1]]}}],
  "transitions": [{"trigger": "attack", "to": "attack"}]})";

// One burst of 30 at time 0. Sparks live up to 0.8 s, longer than the 0.4 s duration, and fade by
// alpha while shrinking to a fifth.
constexpr const char* kSparks = R"({
  "duration": 0.4, "bursts": [{"time": 0, "count": 30}], "maxParticles": 60,
  "startLifetime": [0.4, 0.8], "startSpeed": [3, 6], "startSize": [0.5, 1.0],
  "startColor": ["#ffe066ff", "#ff8a3dff"], "gravity": 6,
  "shape": {"type": "sphere", "radius": 0.3},
  "colorOverLifetime": [[0, "#ffffffff"], [1, "#ffffff00"]],
  "sizeOverLifetime": [[0, 1], [1, 0.2]]})";

// The fighter that lunges: its clip events log, burst sparks at the
// target and flash it.
class DemoFighter : public Component {
 public:
  // Both references are weak and tested on use, so an attack still runs when the target or the
  // sparks are gone.
  Weak<GameObject> target;
  Weak<ParticleSystem> sparks;

  void AttackEvent() {
    Log::Info("demo: AttackEvent");
    if (ParticleSystem* s = sparks.Get()) s->Play();
    if (GameObject* t = target.Get())
      if (auto* sprite = t->GetComponent<SpriteRenderer>()) {
        sprite->flashAmount = 1;
        // Both lambdas hold a bare pointer to the sprite, so the tween is linked to it and must
        // not outlive it.
        Tweens::To([sprite] { return sprite->flashAmount; }, [sprite](float v) { sprite->flashAmount = v; },
                   0.0f, 0.3f)
            .SetLink(sprite);
      }
  }
  void AttackAnimationOver() { Log::Info("demo: AttackAnimationOver"); }
};

// A board cell: a tap makes the fighter attack, with a sound.
class DemoCell : public Component,
                 public IPointerDownHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  Weak<Animator> fighter;
  Weak<AudioSource> speaker;
  std::shared_ptr<AudioClip> blip;

  // The two checks are independent: the blip still plays when the fighter is gone.
  void OnPointerDown(PointerEventData&) override {
    if (Animator* a = fighter.Get()) a->SetTrigger("attack");
    if (AudioSource* s = speaker.Get()) s->PlayOneShot(blip);
  }
  void OnPointerEnter(PointerEventData&) override { Tint({1, 0.9f, 0.4f, 1}); }
  void OnPointerExit(PointerEventData&) override { Tint({1, 1, 1, 1}); }

 private:
  void Tint(Color c) {
    if (auto* s = gameObject()->GetComponent<SpriteRenderer>()) s->color = c;
  }
};

GameObject* Fighter(const char* name, GameObject* parent, Vector3 at, Color body, bool enemy) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetLocalPosition(at);
  if (enemy) o->SetLocalEulerAngles({0, 180, 0});  // faces the player's side
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->sprite = FighterSprite(body);
  return o;
}

// A life bar on a world-space canvas above a fighter.
void LifeBar(GameObject* fighter, float life) {
  GameObject* bar = GameObject::Create("lifeBar", fighter);
  bar->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
  bar->AddRectTransform()->SetSizeDelta({160, 22});
  bar->SetLocalPosition({0, 4.8f, 0});  // above the picture, which stands taller than its height
  // Canvas units shrink to world units here: 160 by 22 becomes 2.4 by 0.33.
  bar->SetLocalScale({0.015f, 0.015f, 0.015f});
  bar->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.12f, 0.8f});
  GameObject* fill = GameObject::Create("fill", bar);
  RectTransform* rt = fill->AddRectTransform();
  rt->SetAnchors({0, 0}, {1, 1});
  // With the anchors stretched over the bar, a negative size is an inset: the fill is 156 by 18
  // and leaves a dark rim.
  rt->SetSizeDelta({-4, -4});
  auto* image = fill->AddComponent<Image>();
  image->SetColor({0.35f, 0.85f, 0.4f, 1});
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Horizontal);
  image->SetFillAmount(life);
}

}  // namespace

GameObject* BuildDemoWorld() {
  AnimationEvents::Register<DemoFighter>("AttackEvent", &DemoFighter::AttackEvent);
  AnimationEvents::Register<DemoFighter>("AttackAnimationOver", &DemoFighter::AttackAnimationOver);

  GameObject* world = GameObject::Create("DemoWorld");
  GameObject* camera = GameObject::Create("CameraRoot", world);
  camera->SetLocalEulerAngles({50, 0, 0});
  auto* view = camera->AddComponent<Camera>();
  view->pixelsPerUnit = 40;
  view->referenceScreenHeight = 1280;

  auto* speaker = world->AddComponent<AudioSource>();
  auto blip = BlipClip();

  GameObject* actors = GameObject::Create("actorNode", world);
  GameObject* hero = Fighter("hero", actors, {0, 0, -8}, {0.30f, 0.62f, 0.98f, 1}, false);
  GameObject* enemy = Fighter("enemy", actors, {0, 0, 4}, {0.92f, 0.30f, 0.35f, 1}, true);
  Fighter("ally", actors, {-6, 0, -8}, {0.35f, 0.80f, 0.50f, 1}, false);
  Fighter("enemyFar", actors, {6, 0, 12}, {0.75f, 0.45f, 0.95f, 1}, true);
  Fighter("enemyNear", actors, {6, 0, 10.5f}, {0.98f, 0.70f, 0.25f, 1}, true);
  LifeBar(enemy, 0.6f);

  auto* animator = hero->AddComponent<Animator>();
  animator->SetController(AnimatorController::Parse("Demo/fighter", kFighterController));
  auto* fighter = hero->AddComponent<DemoFighter>();
  fighter->target = enemy;
  // Set up while inactive, so that it does not play on being enabled.
  GameObject* burst = GameObject::Create("sparks", enemy);
  burst->SetActive(false);
  burst->SetLocalPosition({0, 2, 0});
  auto* sparks = burst->AddComponent<ParticleSystem>();
  sparks->effect = ParticleEffect::Parse("Demo/sparks", kSparks);
  sparks->playOnAwake = false;
  burst->SetActive(true);
  fighter->sparks = sparks;

  // The player's three rows of five cells.
  GameObject* board = GameObject::Create("board", world);
  // The cells share one picture; hovering tints a cell's own renderer, so its neighbours keep
  // their colour.
  auto tile = TileSprite();
  int number = 1;
  // Numbers run along x, then up in z: grid1 is at (-6, -12), grid15 at (6, -4), and the hero
  // stands on grid8.
  for (float z : {-12.0f, -8.0f, -4.0f})
    for (float x : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) {
      GameObject* cell = GameObject::Create("grid" + std::to_string(number++), board);
      cell->SetLayer(kCellLayer);
      cell->SetLocalPosition({x, 0, z});
      auto* box = cell->AddComponent<BoxCollider>();
      // Smaller than the 3 by 4 spacing of the cells, which leaves gaps of 0.4 and 0.6, so no two
      // colliders overlap.
      box->size = {2.6f, 0.2f, 3.4f};
      auto* sprite = cell->AddComponent<SpriteRenderer>();
      sprite->sprite = tile;
      sprite->sortingOrder = -1;
      auto* c = cell->AddComponent<DemoCell>();
      c->fighter = animator;
      c->speaker = speaker;
      c->blip = blip;
    }
  return world;
}
