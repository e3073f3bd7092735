#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// One cell of the collection: a result's picture in a frame coloured by its
// stars. Tapping it asks the collection to select it.
class CollectItem : public engine::Component {
 public:
  // Frames by star count: up to 4, 5 or 6, 7 and more.
  engine::GameObject* yellow = nullptr;
  engine::GameObject* red = nullptr;
  engine::GameObject* purple = nullptr;
  engine::GameObject* choose = nullptr;  // the selection mark
  engine::Image* icon = nullptr;
  int32_t index = 0;
  std::string mixId;

  void Awake() override;
  // A key without a MixAnimal row keeps the template's look, with an error logged.
  void Init(int32_t cellIndex, const std::string& key);
  void OnMonoClick();
  void ChooseState(bool chosen);
};

// Registers CollectItem for templates; called once at start-up.
void RegisterMergeTypes_collect();
