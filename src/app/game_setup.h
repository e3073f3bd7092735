#pragma once

namespace engine {
class Engine;
}

// Everything the game needs of an engine before its first scene: the
// component types, where templates find their assets, the scenes and the
// merge world's sound items. The window and the tests both start this way;
// the host (desktop or scripted) is installed by the caller.
void InstallGame(engine::Engine& engine);
