#include "engine/automation/ui_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/automation/node_paths.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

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
  for (const UiSystem::Drawn& d : engine.Ui().VisibleGraphics()) {
    const std::optional<Rect> shown = ShownPart(d.screenRect, d.clip, screenWidth, screenHeight);
    if (!shown) continue;
    GameObject* o = d.graphic->gameObject();
    const Rect r = *shown;
    auto text = dynamic_cast<Text*>(d.graphic);
    nlohmann::ordered_json node = {{"path", NodePath(o)},
                                   {"rect",
                                    {std::lround(r.x), std::lround(screenHeight - r.yMax()),
                                     std::lround(r.width), std::lround(r.height)}},
                                   {"text", text ? text->text() : std::string()},
                                   {"interactable", Interactable(o)}};
    out += separator + node.dump();
    separator = ",\n ";
  }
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
