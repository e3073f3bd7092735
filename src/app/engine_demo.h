#pragma once

namespace engine {
class SceneManager;
}

// A scene that shows every interface widget of the engine, for looking at
// and for snapshot tests: `game --scene EngineDemo`.
void RegisterEngineDemo(engine::SceneManager& scenes);

inline constexpr const char* kEngineDemoSceneName = "EngineDemo";
