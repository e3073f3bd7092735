#pragma once

namespace engine {
class SceneManager;
}

// The game's scenes by name: "Game" (the merge world), "StartScene" (the
// fight world) and "DebugTools" (the debug panels, in debug builds).
void RegisterGameScenes(engine::SceneManager& scenes);

inline constexpr const char* kGameSceneName = "Game";
// The built-in template scene "Game" is made of.
inline constexpr const char* kGameSceneTemplate = "Scenes/Game";
inline constexpr const char* kStartSceneName = "StartScene";
// The fight world's scene file: its top nodes are the scene's root objects.
inline constexpr const char* kStartSceneTemplate = "Scenes/StartScene";
inline constexpr const char* kDebugToolsSceneName = "DebugTools";
inline constexpr const char* kDebugToolsSceneTemplate = "Scenes/DebugTools";
inline constexpr const char* kDebugPanelTemplate = "Prefab/Debug/DebugPanel";
