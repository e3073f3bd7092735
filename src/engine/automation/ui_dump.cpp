#include "engine/automation/ui_dump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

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

}  // namespace

void UiDump::Attach(Engine& engine) {
  engine.AddFrameStep(Engine::Phase::Late, [this, &engine] { WriteIfChanged(engine); });
}

std::string UiDump::Describe(Engine& engine) {
  // One node a line, keys in the order a reader expects them.
  std::string out = "[";
  const char* separator = "\n ";
  const float screenHeight = static_cast<float>(engine.ScreenHeight());
  for (const UiSystem::Drawn& d : engine.Ui().VisibleGraphics()) {
    GameObject* o = d.graphic->gameObject();
    Rect r = d.screenRect;
    auto text = dynamic_cast<Text*>(d.graphic);
    nlohmann::ordered_json node = {
        {"path", NodePath(o)},
        {"rect", {std::lround(r.x), std::lround(screenHeight - r.yMax()), std::lround(r.width), std::lround(r.height)}},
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
