#pragma once

#include <functional>

#include "engine/component.h"
#include "host/host.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace host {

// The desktop's stand-in for a full-screen ad, in the game's look and marked
// as an advertisement: a dimmed screen with a card that counts down and then
// offers to watch, skip or fail the ad. It lies above every other canvas and
// survives scene loads; the game's frames go on underneath. A choice is
// reported once, then the overlay goes; a rewarded video that was skipped or
// failed first says that no reward came, until the player closes the note.
class AdOverlay : public engine::Component {
 public:
  using Choice = std::function<void(AdOutcome)>;

  static constexpr int kSortingOrder = 30000;
  static constexpr int kCountdownSeconds = 3;

  // The root's name; the buttons are card/buttons/watchBtn, skipBtn and
  // failBtn below it, the note card/note with its text and okBtn.
  static constexpr const char* kRootName = "AdOverlay";

  static AdOverlay* Open(AdKind kind, Choice onChoice);

  void Update() override;

 private:
  void Build(AdKind kind);
  void Choose(AdOutcome outcome);

  Choice onChoice_;
  bool rewarded_ = false;
  bool answered_ = false;
  float elapsed_ = 0;
  engine::Text* countdown_ = nullptr;
  engine::GameObject* buttons_ = nullptr;
  engine::GameObject* note_ = nullptr;
};

}  // namespace host
