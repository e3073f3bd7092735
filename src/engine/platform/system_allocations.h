#pragma once

// The desktop's own libraries (D-Bus, GL drivers) keep memory until the
// process ends, some of it out of reach once they are unloaded, and the leak
// check of sanitizer builds would report it as ours. What is allocated while
// one of these scopes lives is not checked.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_CHECKS_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_CHECKS_LEAKS 1
#endif
#endif

#ifdef ENGINE_CHECKS_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class SystemAllocationScope {
 public:
  SystemAllocationScope() {
#ifdef ENGINE_CHECKS_LEAKS
    __lsan_disable();
#endif
  }
  ~SystemAllocationScope() {
#ifdef ENGINE_CHECKS_LEAKS
    __lsan_enable();
#endif
  }
  SystemAllocationScope(const SystemAllocationScope&) = delete;
  SystemAllocationScope& operator=(const SystemAllocationScope&) = delete;
};

}  // namespace engine
