/*
 * Registers CollectItem by name and ties its frames, selection mark, icon, index and key to field
 * names, which are strings separate from the member names.
 */
#include "engine/component_registry.h"
#include "engine/ui/image.h"
#include "merge/collect_item.h"

void RegisterMergeTypes_collect() {
  engine::ComponentRegistry::Register<CollectItem>("CollectItem")
      .Field("yellow", &CollectItem::yellow)
      .Field("red", &CollectItem::red)
      .Field("purple", &CollectItem::purple)
      .Field("choose", &CollectItem::choose)
      .Field("icon", &CollectItem::icon)
      .Field("index", &CollectItem::index)
      .Field("mixId", &CollectItem::mixId);
}
