#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace contentc {

// Reading a template's JSON as the compiler needs it, without building it:
// the node at a child path ("model/body"; "" is the node itself), a node's
// component of a type, and a node's place in its ancestor's space. Null
// when there is none.
const nlohmann::json* FindNode(const nlohmann::json& node, std::string_view path);
nlohmann::json* FindNode(nlohmann::json& node, std::string_view path);
const nlohmann::json* FindComponent(const nlohmann::json& node, std::string_view type);
// Where the origin of the node at `path` sits in `node`'s own space, through
// every position, rotation and scale on the way.
engine::Vector3 PlaceOf(const nlohmann::json& node, std::string_view path);

}  // namespace contentc
