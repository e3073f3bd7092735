#pragma once

namespace engine {
class GameObject;
}

// The world page of the engine demo: a camera over a board of colliders,
// fighters as sprites, one of them lunging by its animator (its clip events
// log, burst sparks and flash the target), a life bar on a world canvas,
// and a sound on each tap of a cell.
engine::GameObject* BuildDemoWorld();
