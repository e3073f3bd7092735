#include "fight/battle_result.h"

#include <sstream>

#include "engine/log.h"

void BattleResult::OpenResultPage() const {
  // The result page is not built yet: say what it would be given.
  std::ostringstream line;
  line << "GameOverPage [" << (isWin ? "true" : "false") << ", " << deamgePercent << "]";
  engine::Log::Info(line.str());
}
