#pragma once

namespace engine {
class SceneManager;
}

// The game's scenes by name: "Game" (the merge world) and, later, the fight
// world.
void RegisterGameScenes(engine::SceneManager& scenes);

inline constexpr const char* kGameSceneName = "Game";
