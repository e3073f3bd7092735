/*
 * Registers MixItem by name and ties six field names to its members; the names are strings, so
 * renaming a member leaves them unchanged.
 */
#include "engine/component_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "merge/mix_item.h"

void RegisterMergeTypes_choice() {
  engine::ComponentRegistry::Register<MixItem>("MixItem")
      .Field("ads", &MixItem::ads)
      .Field("chooseNode", &MixItem::chooseNode)
      .Field("icon", &MixItem::icon)
      .Field("lockNode", &MixItem::lockNode)
      .Field("timeNum", &MixItem::timeNum)
      .Field("newNode", &MixItem::newNode);
}
