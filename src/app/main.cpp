#include "engine/engine.h"

int main() {
  engine::Engine engine;
  engine.RunFrames(10);
  return 0;
}
