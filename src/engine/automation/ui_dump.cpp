#include "engine/automation/ui_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/node_paths.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/physics.h"

namespace engine {
namespace {

// Selectables answer for themselves; any other node that handles presses
// takes them when the canvas groups above it let input act.
bool Interactable(const GameObject* o) {
  if (auto* s = o->GetComponent<Selectable>()) return s->IsInteractable();
  for (const auto& c : o->Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (dynamic_cast<IPointerClickHandler*>(c.get()) || dynamic_cast<IPointerDownHandler*>(c.get()))
      return GroupStateOf(o).interactable;
  }
  return false;
}

// What of `r` shows: cut to its masks and to the screen; empty when nothing does.
std::optional<Rect> ShownPart(Rect r, const std::optional<Rect>& clip, float screenWidth,
                              float screenHeight) {
  const Rect bounds = clip.value_or(Rect{0, 0, screenWidth, screenHeight});
  const float x0 = std::max({r.x, bounds.x, 0.0f}), y0 = std::max({r.y, bounds.y, 0.0f});
  const float x1 = std::min({r.xMax(), bounds.xMax(), screenWidth});
  const float y1 = std::min({r.yMax(), bounds.yMax(), screenHeight});
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The screen rect (pixels from the lower left) of the box's eight corners
// as the camera shows them.
Rect ScreenRectOfBox(const Camera& camera, const BoxCollider::Bounds& box) {
  Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                    corner & 4 ? box.max.z : box.min.z};
    const Vector2 at = camera.WorldToScreenPoint(p);
    low = {std::min(low.x, at.x), std::min(low.y, at.y)};
    high = {std::max(high.x, at.x), std::max(high.y, at.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// World objects that pointer presses and ray casts can hit (active, with an
// enabled collider off the "Ignore Raycast" layer) where the main camera
// shows them, also when that lies off the screen.
std::vector<std::pair<GameObject*, Rect>> WorldTargets(Engine& engine) {
  std::vector<std::pair<GameObject*, Rect>> targets;
  const Camera* camera = Camera::main();
  if (!camera) return targets;
  World& world = engine.GetWorld();
  for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
    for (GameObject* root : scene->GetRootGameObjects())
      root->Walk([&](GameObject* o) {
        auto* box = o->GetComponent<BoxCollider>();
        if (!box || !box->IsActiveAndEnabled() || o->layer() == Physics::kIgnoreRaycastLayer) return;
        targets.emplace_back(o, ScreenRectOfBox(*camera, box->WorldBounds()));
      });
  return targets;
}

}  // namespace

void UiDump::Attach(Engine& engine) {
  engine.AddFrameStep(Engine::Phase::Late, [this, &engine] { WriteIfChanged(engine); });
}

std::string UiDump::Describe(Engine& engine) {
  // One node a line, keys in the order a reader expects them.
  std::string out = "[";
  const char* separator = "\n ";
  const float screenWidth = static_cast<float>(engine.ScreenWidth());
  const float screenHeight = static_cast<float>(engine.ScreenHeight());
  auto add = [&](const GameObject* o, const Rect& r, const std::string& text, bool interactable) {
    nlohmann::ordered_json node = {{"path", NodePath(o)},
                                   {"rect",
                                    {std::lround(r.x), std::lround(screenHeight - r.yMax()),
                                     std::lround(r.width), std::lround(r.height)}},
                                   {"text", text},
                                   {"interactable", interactable}};
    out += separator + node.dump();
    separator = ",\n ";
  };
  for (const UiSystem::Drawn& d : engine.Ui().VisibleGraphics()) {
    const std::optional<Rect> shown = ShownPart(d.screenRect, d.clip, screenWidth, screenHeight);
    if (!shown) continue;
    auto text = dynamic_cast<Text*>(d.graphic);
    add(d.graphic->gameObject(), *shown, text ? text->text() : std::string(),
        Interactable(d.graphic->gameObject()));
  }
  for (const auto& [object, rect] : WorldTargets(engine)) add(object, rect, std::string(), true);
  return out + "\n]";
}

void UiDump::WriteIfChanged(Engine& engine) {
  std::string now = Describe(engine);
  if (now == last_) return;
  std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << now << '\n';
    if (!out) {
      Log::Error("could not write the interface dump '" + temp + "'");
      return;
    }
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    Log::Error("could not write the interface dump '" + path_ + "'");
    return;
  }
  last_ = std::move(now);
}

}  // namespace engine
