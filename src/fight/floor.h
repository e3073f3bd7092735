#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/ui/event_system.h"

// One cell of the player's board, on an object named "grid" and the cell's
// number. It turns the pointer's touches into the board messages
// "FloorPointerDown", "FloorPointerUp", "FloorPointerEnter" and
// "FloorPointerExit", each with the cell number; the main page does the
// rest. Nothing is sent while a fight runs.
class Floor : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler {
 public:
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

  // The number after "grid" in the object's name; 0 when it does not parse.
  int CellNumber() const;

 private:
  void Send(std::string_view message) const;
};
