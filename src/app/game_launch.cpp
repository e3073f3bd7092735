#include "app/game_launch.h"

// The start-up steps live with the start-up sequence.
void GameLaunch::Awake() {
  _instance = this;
  IsEditorLoadAsset = false;
}
