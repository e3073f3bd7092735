#pragma once

#include <functional>

#include "engine/component.h"
#include "host/host.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace host {

// The desktop's stand-in for a full-screen ad: a dimmed screen with a card
// that counts down and then offers "Watch", "Skip" and "Fail". It lies above
// every other canvas and survives scene loads; the game's frames go on
// underneath. A choice is reported once, then the overlay goes.
class AdOverlay : public engine::Component {
 public:
  using Choice = std::function<void(AdOutcome)>;

  static constexpr int kSortingOrder = 30000;
  static constexpr int kCountdownSeconds = 3;

  // The root's name; the buttons are card/buttons/watchBtn, skipBtn and failBtn below it.
  static constexpr const char* kRootName = "AdOverlay";

  static AdOverlay* Open(AdKind kind, Choice onChoice);

  void Update() override;

 private:
  void Build(AdKind kind);
  void Choose(AdOutcome outcome);

  Choice onChoice_;
  float elapsed_ = 0;
  engine::Text* countdown_ = nullptr;
  engine::GameObject* buttons_ = nullptr;
};

}  // namespace host
