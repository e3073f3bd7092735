#include "framework/panel_types.h"

#include "engine/component_registry.h"
#include "framework/pool.h"
#include "framework/toast.h"

void RegisterPanelTypes() {
  engine::ComponentRegistry::Register<Toast>("Toast");
  engine::ComponentRegistry::Register<Pool>("Pool")
      .Field("prefab", &Pool::prefab)
      .Field("preLoad", &Pool::preLoad)
      .Field("limit", &Pool::limit)
      .Field("maxCount", &Pool::maxCount);
}
