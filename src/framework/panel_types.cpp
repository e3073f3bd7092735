#include "framework/panel_types.h"

#include "engine/component_registry.h"
#include "framework/toast.h"

void RegisterPanelTypes() { engine::ComponentRegistry::Register<Toast>("Toast"); }
