/*
 * Sets both the normal and the greyed icon, leaving the base class to choose which node is seen.
 */
#include "fight/hand_book_cell.h"

#include "content/resource_loader.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

void HandBookCell::ShowOwnParts() {
  ResourceLoader& loader = ResourceLoader::Instance();
  if (iconImage) iconImage->SetOverrideSprite(loader.GetAsset<engine::Sprite>(roleData.icon));
  if (lockedIconImage) lockedIconImage->SetOverrideSprite(loader.GetAsset<engine::Sprite>(roleData.iconoff));
}
