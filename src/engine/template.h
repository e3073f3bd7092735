#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/math.h"

namespace engine {

class GameObject;

// A template that does not load or an instance that cannot be built; the
// message names the template's path and the node:
//   template 'Prefab/SettingPage': node 'SettingPage/bg/closeBtn@': unknown component type 'Buton'
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A tree of scene objects in our JSON format, instantiated as often as
// needed. A file is one node:
//
//   {"name": "MixPanel",              required
//    "active": true,                  default true
//    "layer": 5,                      0..31, default 0
//    "position": [0, 0, 0],           local; not on a rect node
//    "rotation": [0, 0, 0],           local Euler angles in degrees
//    "scale": [1, 1, 1],
//    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//             "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
//    "components": [{"type": "CanvasGroup", "alpha": 1},
//                   {"type": "Image", "enabled": false, "color": "#ffffffff", "sprite": "ui/panel"}],
//    "children": [ nodes, in sibling order ]}
//
// "rect" makes the node an interface node with a RectTransform; it is
// placed by its anchored position, and keys left out keep the RectTransform
// defaults. A component entry names a registered type; its other keys are
// that type's fields (ComponentTypeBuilder lists the value forms) and
// "enabled". Unknown keys are errors everywhere, so a typo never passes.
//
// Parse checks all it can: the JSON, every key and value, component types
// and fields, node paths (they must stay inside the template) and asset
// paths (loaded then, and held by the template). Only a component field
// whose node lacks the component, or a throwing factory or setter, fails at
// instantiation; the partial instance is then discarded at once, before any
// of its hooks ran.
//
// An instance is built whole and bound before it wakes: then each component,
// in node order (parents before children, siblings in order) and component
// order, gets Awake, and OnEnable when it is active. The root is named after
// the root node with "(Clone)" appended.
class Template : public Asset {
 public:
  // Throws TemplateError.
  static std::shared_ptr<Template> Parse(std::string path, std::string_view text);

  // As a root of the active scene.
  GameObject* Instantiate() const;
  // As a root of the active scene, at a world position and rotation.
  GameObject* Instantiate(Vector3 position, Quaternion rotation) const;
  // Under parent (a root when null): the template's placement is local to
  // the parent, or, keeping the world position, it is the world placement.
  GameObject* Instantiate(GameObject* parent, bool worldPositionStays = false) const;
  // One node and its subtree, by its path of child names below the root
  // ("model/body"), under parent with the node's local placement; null when
  // no node has that path. References to nodes outside the part stay null.
  GameObject* InstantiatePart(std::string_view path, GameObject* parent) const;

 private:
  struct RectSpec {
    std::optional<Vector2> anchorMin, anchorMax, pivot, sizeDelta;
    Vector2 anchoredPosition{};  // always set: adding the rect derived one
  };
  struct ComponentSpec {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<std::string, FieldSetter>> fields;
  };
  struct Node {
    std::string name;
    std::string path;  // from the root, for messages
    size_t parent = 0;
    std::vector<size_t> children;
    bool active = true;
    int layer = 0;
    Vector3 position{}, rotation{}, scale = Vector3::One();
    std::optional<RectSpec> rect;
    std::vector<ComponentSpec> components;
  };
  class Parser;

  Template() = default;
  GameObject* Build(GameObject* parent, const std::function<void(GameObject*)>& place,
                    size_t first = 0) const;
  size_t SubtreeEnd(size_t first) const;
  static void Place(const Node& node, GameObject& object);

  std::vector<Node> nodes_;  // depth first, the root first
};

// The template at `path` among the built-in resources. Throws AssetError
// naming the path when there is none, and what Resources::Load throws.
std::shared_ptr<Template> RequireResourceTemplate(std::string_view path);

// A scene file is a template whose root node stands for the scene: each of
// its children becomes a root object of the active scene, in order, so the
// scene's objects are found by name as roots ("Canvas", "CameraRoot").
// Returns them.
std::vector<GameObject*> InstantiateSceneRoots(const Template& scene);

}  // namespace engine
