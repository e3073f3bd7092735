#include "engine/automation/node_paths.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

std::string NodePath(const GameObject* object) {
  std::string path = object->name();
  for (const GameObject* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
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
        bool match = full == path || (full.size() > path.size() && full.ends_with(path) &&
                                      full[full.size() - path.size() - 1] == '/');
        if (match) found.push_back(o);
      });
  return found;
}

}  // namespace engine
