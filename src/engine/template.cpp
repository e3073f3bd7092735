/*
 * Parses a JSON tree into a flat, depth-first list of nodes and builds game objects from it.
 * Parser works in two passes: ReadNode lays out the nodes, then ReadComponents compiles component
 * fields, whose node paths may point anywhere in the tree. Build has the same shape: it creates
 * the objects and components of a subtree, lets the caller place the top object, and then applies
 * the fields with a list of objects indexed by node. Errors surface as TemplateError naming the
 * template and, where known, the node.
 */
#include "engine/template.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json_reader.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

using nlohmann::json;

class Template::Parser {
 public:
  explicit Parser(Template& out) : t_(out) {}

  void Run(std::string_view text) {
    json doc;
    try {
      doc = ReadJson(text);
    } catch (const JsonError& e) {
      throw TemplateError(Prefix() + "malformed JSON: " + e.what());
    }
    // componentsJson_ keeps pointers into doc, so doc has to live until the second pass ends.
    ReadNode(doc, 0, "(root)");
    for (size_t i = 0; i < t_.nodes_.size(); ++i) ReadComponents(i);
  }

 private:
  std::string Prefix() const { return "template '" + t_.path() + "': "; }
  // Uses the node's path, which is why ReadNode stores a fallback path before its first check.
  [[noreturn]] void Fail(size_t node, const std::string& what) const {
    throw TemplateError(Prefix() + "node '" + t_.nodes_[node].path + "': " + what);
  }

  // Appends the node before its children, so a parent's index is lower than its children's and a
  // subtree is one unbroken run; Build and SubtreeEnd rely on both. The root is its own parent,
  // index 0. Until the name is read, a third child of "Root" goes by the path "Root/[2]".
  size_t ReadNode(const json& j, size_t parent, std::string fallbackPath) {
    size_t index = t_.nodes_.size();
    t_.nodes_.emplace_back();
    t_.nodes_[index].parent = parent;
    t_.nodes_[index].path = std::move(fallbackPath);
    componentsJson_.push_back(nullptr);
    if (!j.is_object()) Fail(index, "expected a node object");
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) Fail(index, "'name' must be a string");
    // Good only until the recursion below grows nodes_ and may move its elements; from there on
    // the node is looked up by index again.
    Node& node = t_.nodes_[index];
    node.name = name->get<std::string>();
    node.path = index == 0 ? node.name : t_.nodes_[parent].path + "/" + node.name;

    const json* children = nullptr;
    bool hasPosition = false;
    for (const auto& [key, value] : j.items()) {
      try {
        if (key == "name") continue;
        if (key == "active") {
          ReadJson(value, node.active);
        } else if (key == "layer") {
          ReadJson(value, node.layer);
          if (node.layer < 0 || node.layer > 31) throw FieldError("expected a layer 0..31");
        } else if (key == "position") {
          ReadJson(value, node.position);
          hasPosition = true;
        } else if (key == "rotation") {
          ReadJson(value, node.rotation);
        } else if (key == "scale") {
          ReadJson(value, node.scale);
        } else if (key == "rect") {
          node.rect = ReadRect(value);
        } else if (key == "components") {
          if (!value.is_array()) throw FieldError("expected an array");
          componentsJson_[index] = &value;
        } else if (key == "children") {
          if (!value.is_array()) throw FieldError("expected an array");
          // Only remembered here: reading the children inside this loop could leave the node
          // reference dangling for the keys that follow.
          children = &value;
        } else {
          Fail(index, "unknown key '" + key + "'");
        }
      } catch (const FieldError& e) {
        Fail(index, "'" + key + "': " + e.what());
      }
    }
    if (hasPosition && node.rect) Fail(index, "'position': a rect node is placed by rect.anchoredPosition");
    if (children)
      for (size_t k = 0; k < children->size(); ++k) {
        // The result is stored before nodes_[index] is looked up, because the call may reallocate
        // the vector.
        size_t child =
            ReadNode((*children)[k], index, t_.nodes_[index].path + "/[" + std::to_string(k) + "]");
        t_.nodes_[index].children.push_back(child);
      }
    return index;
  }

  static RectSpec ReadRect(const json& j) {
    if (!j.is_object()) throw FieldError("expected an object");
    RectSpec rect;
    for (const auto& [key, value] : j.items()) {
      // A null slot means either anchoredPosition, which is not optional, or an unknown key; the
      // next check tells them apart. Slots that get no value stay empty, and Place then leaves the
      // RectTransform's own setting alone.
      std::optional<Vector2>* slot = key == "anchorMin"   ? &rect.anchorMin
                                     : key == "anchorMax" ? &rect.anchorMax
                                     : key == "pivot"     ? &rect.pivot
                                     : key == "sizeDelta" ? &rect.sizeDelta
                                                          : nullptr;
      if (!slot && key != "anchoredPosition") throw FieldError("unknown key '" + key + "'");
      Vector2 v;
      try {
        ReadJson(value, v);
      } catch (const FieldError& e) {
        throw FieldError(key + ": " + e.what());
      }
      if (slot)
        *slot = v;
      else
        rect.anchoredPosition = v;
    }
    return rect;
  }

  // Turns each field's JSON into a function that Build applies later, so unknown types, unknown
  // fields and bad node paths fail at parse time and not on instantiation.
  void ReadComponents(size_t index) {
    if (!componentsJson_[index]) return;
    const json& list = *componentsJson_[index];
    // Paths start from the node that carries the component. The resolver refers to this Parser, so
    // a binder may call it while compiling but must not keep it.
    NodeResolver resolve = [this, index](std::string_view path) { return Resolve(index, path); };
    for (size_t k = 0; k < list.size(); ++k) {
      const json& entry = list[k];
      std::string at = "components[" + std::to_string(k) + "]: ";
      if (!entry.is_object()) Fail(index, at + "expected an object");
      auto typeName = entry.find("type");
      if (typeName == entry.end() || !typeName->is_string()) Fail(index, at + "'type' must be a string");
      ComponentSpec spec;
      spec.type = ComponentRegistry::Find(typeName->get<std::string>());
      if (!spec.type) Fail(index, "unknown component type '" + typeName->get<std::string>() + "'");
      std::string where = "component '" + spec.type->name() + "': ";
      for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        try {
          if (key == "enabled") {
            ReadJson(value, spec.enabled);
            continue;
          }
          const FieldBinder* binder = spec.type->FindField(key);
          if (!binder) Fail(index, where + "unknown field '" + key + "'");
          spec.fields.emplace_back(key, binder->compile(value, resolve));
        } catch (const FieldError& e) {
          Fail(index, where + "field '" + key + "': " + e.what());
        }
      }
      t_.nodes_[index].components.push_back(std::move(spec));
    }
  }

  // A path of names, "." and ".." from the node; the first child of a name wins, as in GameObject::Find.
  size_t Resolve(size_t from, std::string_view path) const {
    // path is shortened as the loop goes; the full text is kept for the error messages.
    std::string whole(path);
    if (path.empty()) throw FieldError("empty node path");
    // From node "Root/A", the path "../B/./C" goes up to Root, down to B, stays there for ".", and
    // ends at C.
    size_t at = from;
    while (true) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      if (part == "..") {
        // The root is its own parent, so without this check ".." would silently stay at the root.
        if (at == 0) throw FieldError("node path '" + whole + "' leaves the template");
        at = t_.nodes_[at].parent;
      } else if (part != ".") {
        const Node& node = t_.nodes_[at];
        auto it = std::find_if(node.children.begin(), node.children.end(),
                               [&](size_t c) { return t_.nodes_[c].name == part; });
        // An empty part comes from a leading, doubled or trailing slash, as in "A//B" or "A/"; it
        // is refused even if a child has an empty name.
        if (part.empty() || it == node.children.end())
          throw FieldError("node path '" + whole + "' resolves to nothing");
        at = *it;
      }
      if (slash == std::string_view::npos) return at;
      path.remove_prefix(slash + 1);
    }
  }

  Template& t_;
  // Grows in step with nodes_, so both share one index.
  std::vector<const json*> componentsJson_;  // by node; null without components
};

std::shared_ptr<Template> Template::Parse(std::string path, std::string_view text) {
  std::shared_ptr<Template> t(new Template());
  // Set before parsing because the parser's error messages include the path.
  t->SetPath(std::move(path));
  Parser(*t).Run(text);
  return t;
}

GameObject* Template::Instantiate() const { return Build(nullptr, {}); }

GameObject* Template::Instantiate(Vector3 position, Quaternion rotation) const {
  // Runs after Place, so these values replace the root node's own position and rotation.
  return Build(nullptr, [&](GameObject* root) {
    root->SetPosition(position);
    root->SetRotation(rotation);
  });
}

GameObject* Template::Instantiate(GameObject* parent, bool worldPositionStays) const {
  // Building without a parent first makes the root node's values world values, which the later
  // SetParent is told to keep. In the other case they count as local to the parent.
  if (parent && worldPositionStays)
    return Build(nullptr, [parent](GameObject* root) { root->SetParent(parent, true); });
  return Build(parent, {});
}

void Template::Place(const Node& node, GameObject& object) {
  object.SetActive(node.active);
  object.SetLayer(node.layer);
  // ReadNode has refused a position next to a rect, so no value is lost by choosing one branch.
  if (node.rect) {
    RectTransform* rect = object.AddRectTransform();
    if (node.rect->anchorMin) rect->SetAnchorMin(*node.rect->anchorMin);
    if (node.rect->anchorMax) rect->SetAnchorMax(*node.rect->anchorMax);
    if (node.rect->pivot) rect->SetPivot(*node.rect->pivot);
    if (node.rect->sizeDelta) rect->SetSizeDelta(*node.rect->sizeDelta);
    rect->SetAnchoredPosition(node.rect->anchoredPosition);
  } else {
    object.SetLocalPosition(node.position);
  }
  object.SetLocalEulerAngles(node.rotation);
  object.SetLocalScale(node.scale);
}

// The path leaves out the root's name. With root "Panel" and path "Row/Icon", a match has 5 + 1 +
// 8 = 14 characters, ends with the path and has its slash at index 5: "Panel/Row/Icon". The first
// match in depth-first order wins, the root itself is not considered, and no match gives null.
GameObject* Template::InstantiatePart(std::string_view path, GameObject* parent) const {
  for (size_t node = 1; node < nodes_.size(); ++node)
    if (nodes_[node].path.size() == nodes_[0].name.size() + 1 + path.size() &&
        nodes_[node].path.ends_with(path) && nodes_[node].path[nodes_[0].name.size()] == '/')
      return Build(parent, {}, node);
  return nullptr;
}

// Gives the index just past the subtree. With A at 0, its child B at 1, B's child C at 2 and A's
// child D at 3, the subtree of B starts at 1 and ends at 3: C climbs to 1, while D climbs past it
// to 0.
size_t Template::SubtreeEnd(size_t first) const {
  // Depth first: a node's subtree is the run of nodes after it that descend from it.
  auto descends = [&](size_t node) {
    while (node > first) node = nodes_[node].parent;
    return node == first;
  };
  size_t end = first + 1;
  while (end < nodes_.size() && descends(end)) ++end;
  return end;
}

GameObject* Template::Build(GameObject* parent, const std::function<void(GameObject*)>& place,
                            size_t first) const {
  World& world = Engine::Get().GetWorld();
  // Stays in scope until Build returns or throws, so it spans creation, placing, fields and the
  // discard after a failure.
  AwakeHold hold(world);
  const size_t end = SubtreeEnd(first);
  // Sized for the whole template because fields look objects up by template-wide index. When a
  // part is built, nodes outside it stay null here.
  std::vector<GameObject*> objects(nodes_.size());
  std::vector<std::vector<Component*>> made(nodes_.size());
  // Where a failure happened, for the message.
  size_t node = first;
  const ComponentSpec* spec = nullptr;
  const std::string* field = nullptr;
  try {
    for (; node < end; ++node) {
      const Node& n = nodes_[node];
      // Parents come before children, so objects[n.parent] is already made. The top node needs its
      // own case, since the parent of a part's top node is not built.
      GameObject* o = world.CreateObject(node == first ? n.name + "(Clone)" : n.name,
                                         node == first ? parent : objects[n.parent]);
      objects[node] = o;
      Place(n, *o);
      for (const ComponentSpec& s : n.components) {
        spec = &s;
        Component* c = s.type->AddTo(*o);
        // Thrown inside the try so that the message gains the node and component names.
        if (!c) throw FieldError("its factory added nothing");
        c->SetEnabled(s.enabled);
        // Kept in spec order, so the second pass can pair component k with spec k.
        made[node].push_back(c);
      }
      // Otherwise a failure while creating or placing the next node would be blamed on this
      // component.
      spec = nullptr;
    }
    // Goes back to the top for the second pass, which also makes a failure in place name the top
    // node.
    node = first;
    if (place) place(objects[first]);
    for (; node < end; ++node)
      for (size_t k = 0; k < nodes_[node].components.size(); ++k) {
        spec = &nodes_[node].components[k];
        for (const auto& [name, apply] : spec->fields) {
          field = &name;
          // A field may refer to a node further down the list, so none is applied before the first
          // pass has made the whole subtree.
          apply(*made[node][k], objects);
        }
        field = nullptr;
      }
  } catch (const std::exception& e) {
    // Null when creating the top object itself failed, and then there is nothing to discard.
    if (objects[first]) world.DiscardNow(objects[first]);
    std::string where =
        "template '" + path() + "': node '" + nodes_[std::min(node, nodes_.size() - 1)].path + "': ";
    if (spec) where += "component '" + spec->type->name() + "': ";
    if (field) where += "field '" + *field + "': ";
    throw TemplateError(where + e.what());
  }
  return objects[first];
}

std::shared_ptr<Template> RequireResourceTemplate(std::string_view path) {
  std::shared_ptr<Template> found = Resources::Load<Template>(path);
  if (!found) throw AssetError("no template \"" + std::string(path) + "\" in the built-in resources");
  return found;
}

std::vector<GameObject*> InstantiateSceneRoots(const Template& scene) {
  GameObject* holder = scene.Instantiate();
  std::vector<GameObject*> roots;
  // Detaching child 0 moves the next one to the front, so the loop ends when the holder is empty
  // and roots keep their order.
  while (holder->ChildCount() > 0) {
    GameObject* child = holder->GetChild(0);
    child->SetParent(nullptr, false);
    roots.push_back(child);
  }
  // Comes after the children have left, so that they do not go with the holder.
  GameObject::Destroy(holder);
  return roots;
}

}  // namespace engine
