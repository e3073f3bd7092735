#pragma once

namespace engine {
class SceneManager;
}

// The game's scenes by name: "Game" (the merge world) and, later, the fight
// world.
void RegisterGameScenes(engine::SceneManager& scenes);

inline constexpr const char* kGameSceneName = "Game";
// The built-in template scene "Game" is made of.
inline constexpr const char* kGameSceneTemplate = "Scenes/Game";
