#pragma once

#include <memory>

#include "engine/component.h"

namespace ResourceFramework {

class IResource;

// On a clone made from a resource: gives back the reference of the load
// that produced the clone when the clone is destroyed. It takes no
// reference of its own.
class AutoUnload : public engine::Component {
 public:
  std::shared_ptr<IResource> resource;

  void OnDestroy() override;
};

}  // namespace ResourceFramework
