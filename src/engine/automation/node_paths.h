#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A scene object's path from its scene root, names joined by '/':
// "CanvasRoot/Canvas/MainPanel/bg/setBtn". A name that several siblings
// share carries the object's place among them, from 0, so every path names
// one object: ".../Content/MixItem(Clone)[2]".
std::string NodePath(const GameObject* object);

// Active objects of the loaded scenes whose path is `path` or ends with
// "/" + `path`.
std::vector<GameObject*> FindNodesByPath(std::string_view path);

}  // namespace engine
