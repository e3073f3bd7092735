#include "app/game_manager.h"

int32_t GameManager::GetElapsedSeconds() const { return GetElapsedSeconds(std::chrono::system_clock::now()); }

int32_t GameManager::GetElapsedSeconds(TimePoint now) const {
  auto span = std::chrono::abs(now - startGameTime);
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::seconds>(span).count());
}
