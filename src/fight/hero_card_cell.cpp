/*
 * Fills one hero cell from its row: Start finds the parts by path, writes the texts and shows
 * either the locked or the unlocked node. InitData has to run before Start, as the row is read
 * there.
 */
#include "fight/hero_card_cell.h"

#include "content/game_data_manager.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fight/page_effects.h"
#include "framework/game_utils.h"

void HeroCardCell::Start() {
  engine::GameObject& cell = *gameObject();
  nameText = PartAt<engine::Text>(cell, "unlocked/name");
  iconImage = PartAt<engine::Image>(cell, "unlocked/icon");
  lifeText = PartAt<engine::Text>(cell, "unlocked/lifeImage/life");
  attackText = PartAt<engine::Text>(cell, "unlocked/attackImage/attack");
  lockedNode = cell.Find("locked");
  unlockedNode = cell.Find("unlocked");
  lockedIconImage = PartAt<engine::Image>(cell, "locked/icon");
  SetLabel(nameText, GameDataManager::Instance().GetLanguageText(roleData.roleName));
  // Must follow the lookups above, because subclasses draw into the icon images found there.
  ShowOwnParts();
  SetLabel(lifeText, GameUtils::FormatThousands(roleData.lifeValueShow));
  SetLabel(attackText, GameUtils::FormatThousands(roleData.attackValueShow));
  const bool locked = IsLocked();
  SetShown(lockedNode, locked);
  SetShown(unlockedNode, !locked);
}

bool HeroCardCell::IsLocked() const {
  const UserData& record = GameDataManager::Instance().userData;
  // Type 1 is measured against the short-range record and other types against the long-range one.
  // Reaching the level is enough: a best of 5 unlocks level 5 and keeps level 6 locked.
  const int32_t best = roleData.type == 1 ? record.bestShortLevel : record.bestLongLevel;
  return best < roleData.level;
}
