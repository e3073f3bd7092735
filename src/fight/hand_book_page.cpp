/*
 * Fills the hand-book's two tabs with hero cells, type 1 in the short list and type 2 in the long
 * one, and logs how long that took.
 */
#include "fight/hand_book_page.h"

#include <chrono>
#include <string>

#include "engine/log.h"
#include "fight/hand_book_cell.h"

int HandBookPage::CompareByLevel(const RoleData& a, const RoleData& b) {
  return a.level < b.level ? -1 : a.level > b.level ? 1 : 0;
}

void HandBookPage::BuildLists() {
  // Keeps every row, so only CardRows' own type and card checks decide what is listed.
  const auto every = [](const RoleData&) { return true; };
  AddCells<HandBookCell>(CardRows(1, every, false), shortSV, GetPrefabPath());
  AddCells<HandBookCell>(CardRows(2, every, false), longSV, GetPrefabPath());
}

void HandBookPage::BuildOnStart() {
  // A steady clock, so a change of system time cannot distort the result.
  const auto start = std::chrono::steady_clock::now();
  BuildLists();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Ticks of 100 ns.
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(elapsed);
  engine::Log::Info("qorv total: " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) +
                    " ms," + std::to_string(ticks.count()) + " ticks");
}
