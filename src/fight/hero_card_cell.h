#pragma once

#include "content/table_rows.h"
#include "engine/component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// What a summon card and a hand-book entry share: the hero's name, icons,
// life and attack, shown locked while the player's best level of its type
// is below the hero's.
class HeroCardCell : public engine::Component {
 public:
  RoleData roleData;
  engine::Text* nameText = nullptr;
  engine::Image* iconImage = nullptr;
  engine::Text* lifeText = nullptr;
  engine::Text* attackText = nullptr;
  engine::GameObject* lockedNode = nullptr;
  engine::GameObject* unlockedNode = nullptr;
  engine::Image* lockedIconImage = nullptr;

  void InitData(const RoleData& row) { roleData = row; }
  void Start() override;

 protected:
  // The cell's own parts, once the shared ones are found.
  virtual void ShowOwnParts() = 0;
  bool IsLocked() const;
};
