#pragma once

namespace engine {
class SceneManager;
}

inline constexpr const char* kStartSceneName = "StartScene";
// The built-in template the stand-in page is made of.
inline constexpr const char* kStartSceneTemplate = "Scenes/StartScene";

// Scene "StartScene" until the fight world exists: a plain page whose
// return button marks the fight world as visited and goes back to "Game".
void RegisterStartSceneStandIn(engine::SceneManager& scenes);
