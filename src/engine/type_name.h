#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A type's name as written in code, without its namespaces: "Toast" for
// game::Toast, "MonoSingleton<Toast>" for a template.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace engine
