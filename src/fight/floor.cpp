/*
 * Turns pointer callbacks on a board cell into broadcasts that carry the cell's number, read
 * afresh from the object's name at each event.
 */
#include "fight/floor.h"

#include <charconv>

#include "content/game_data_manager.h"
#include "engine/game_object.h"
#include "framework/message_center.h"

namespace {

// "grid" comes before the number.
constexpr size_t kNumberStart = 4;

}  // namespace

int Floor::CellNumber() const {
  const std::string& name = gameObject()->name();
  // With nothing after the prefix there is no number to parse.
  if (name.size() <= kNumberStart) return 0;
  int cell = 0;
  const char* first = name.data() + kNumberStart;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, cell);
  // The whole tail must parse: "grid12" gives 12, while "grid12a" stops early and gives 0, as does
  // a number too big for an int.
  return error == std::errc() && end == last ? cell : 0;
}

void Floor::Send(std::string_view message) const {
  if (GameDataManager::Instance().inFight) return;
  const int cell = CellNumber();
  // 0 means "no number", so a cell named "grid0" sends nothing.
  if (cell != 0) MessageCenter::Instance().Broadcast(message, cell);
}

void Floor::OnPointerDown(engine::PointerEventData&) {
  // Cells marked with a leading "o" may be entered but never start a drag.
  if (gameObject()->name().starts_with('o')) return;
  Send("FloorPointerDown");
}

void Floor::OnPointerUp(engine::PointerEventData&) { Send("FloorPointerUp"); }
void Floor::OnPointerEnter(engine::PointerEventData&) { Send("FloorPointerEnter"); }
void Floor::OnPointerExit(engine::PointerEventData&) { Send("FloorPointerExit"); }
