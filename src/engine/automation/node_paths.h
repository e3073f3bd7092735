#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A scene object's path from its scene root, names joined by '/':
// "CanvasRoot/Canvas/MainPanel/bg/setBtn".
std::string NodePath(const GameObject* object);

// Active objects of the loaded scenes whose path is `path` or ends with
// "/" + `path`.
std::vector<GameObject*> FindNodesByPath(std::string_view path);

}  // namespace engine
