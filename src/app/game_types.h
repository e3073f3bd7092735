#pragma once

// Registers every component type of the game with the template registry,
// the engine's first; the game and the content compiler both need them.
// Safe to call again.
void RegisterGameTypes();
