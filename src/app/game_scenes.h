#pragma once

namespace engine {
class SceneManager;
}

// The game's scenes by name: "Game" (the merge world) and "StartScene" (the
// fight world).
void RegisterGameScenes(engine::SceneManager& scenes);

inline constexpr const char* kGameSceneName = "Game";
// The built-in template scene "Game" is made of.
inline constexpr const char* kGameSceneTemplate = "Scenes/Game";
inline constexpr const char* kStartSceneName = "StartScene";
// The fight world's scene file: its top nodes are the scene's root objects.
inline constexpr const char* kStartSceneTemplate = "Scenes/StartScene";
