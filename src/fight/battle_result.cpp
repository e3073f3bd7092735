/*
 * Opens the game over page and passes it the fight's outcome.
 */
#include "fight/battle_result.h"

#include "fight/game_over_page.h"
#include "framework/ui_manager.h"

void BattleResult::OpenResultPage() const {
  UIManager::Instance().PushPageOnce<GameOverPage>(PageAnimation::None, {isWin, deamgePercent});
}
