#include "content/auto_unload.h"

#include <utility>

#include "content/resource_manager.h"

namespace ResourceFramework {

void AutoUnload::OnDestroy() {
  // Taken first, so the release happens once even when it raises.
  if (std::shared_ptr<IResource> held = std::exchange(resource, nullptr))
    ResourceManager::Instance().Unload(held);
}

}  // namespace ResourceFramework
