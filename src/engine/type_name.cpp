#include "engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Strip the namespaces of the outer name only, keeping template arguments.
  size_t open = name.find('<');
  size_t colon = name.rfind("::", open == std::string::npos ? std::string::npos : open);
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
