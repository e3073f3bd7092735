/*
 * Fills one collection cell from its result's table row and broadcasts its index and key when
 * tapped; the selection mark is set from outside through ChooseState.
 */
#include "merge/collect_item.h"

#include "app/game_manager.h"
#include "content/animal_tables.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/event_center.h"

void CollectItem::Awake() {
  if (auto* button = gameObject()->GetComponent<engine::Button>())
    button->onClick.AddListener(engine::Delegate<>(this, &CollectItem::OnMonoClick));
}

void CollectItem::Init(int32_t cellIndex, const std::string& key) {
  // Both are set before the row lookup, so a cell without a row still broadcasts its own index and
  // key.
  index = cellIndex;
  mixId = key;
  const MixAnimalExcelItem* row = AnimalTables::Instance().mixAnimalData.GetMixAnimalExcelItem(key);
  if (!row) {
    engine::Log::Error("CollectItem: result '" + key + "' has no MixAnimal row");
    return;
  }
  if (icon) icon->SetSprite(GameManager::Instance().GetItemSprite(row->id));
  engine::GameObject* frame = row->Star <= 4 ? yellow : row->Star <= 6 ? red : purple;
  // The other frames are not switched off, so Init counts on a cell whose frames start hidden.
  if (frame) frame->SetActive(true);
}

void CollectItem::OnMonoClick() { EventCenter::Broadcast(ItemClickEvent::CollectItemClick, index, mixId); }

void CollectItem::ChooseState(bool chosen) {
  if (choose) choose->SetActive(chosen);
}
