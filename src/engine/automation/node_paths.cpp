/*
 * Builds paths by climbing from an object to its root, and finds objects by building each active
 * object's path and comparing it with the wanted one. Both directions share one rule for path
 * segments.
 */
#include "engine/automation/node_paths.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

namespace {

// The object's name, with its place among same-named siblings when it has any.
std::string Segment(const GameObject* object) {
  const GameObject* parent = object->parent();
  if (!parent) return object->name();
  int before = 0, namesakes = 0;
  // The loop runs to the end because an index is added only if a second namesake turns up: three
  // children named Item become Item[0], Item[1] and Item[2].
  for (int i = 0; i < parent->ChildCount(); ++i) {
    const GameObject* sibling = parent->GetChild(i);
    if (sibling->name() != object->name()) continue;
    if (sibling == object) before = namesakes;
    ++namesakes;
  }
  if (namesakes == 1) return object->name();
  return object->name() + "[" + std::to_string(before) + "]";
}

}  // namespace

std::string NodePath(const GameObject* object) {
  std::string path = Segment(object);
  for (const GameObject* p = object->parent(); p; p = p->parent()) path = Segment(p) + "/" + path;
  return path;
}

std::vector<GameObject*> FindNodesByPath(std::string_view path) {
  std::vector<GameObject*> found;
  if (path.empty()) return found;
  World& world = Engine::Get().GetWorld();
  for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
    for (GameObject* root : scene->GetRootGameObjects())
      root->Walk([&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        std::string full = NodePath(o);
        // The character before the suffix must be a slash, so "bg/setBtn" matches
        // "Panel/bg/setBtn" but not "Panel/mybg/setBtn".
        bool match = full == path || (full.size() > path.size() && full.ends_with(path) &&
                                      full[full.size() - path.size() - 1] == '/');
        if (match) found.push_back(o);
      });
  return found;
}

}  // namespace engine
