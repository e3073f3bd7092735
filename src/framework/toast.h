#pragma once

#include <string>

#include "engine/object.h"
#include "framework/mono_singleton.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

// The fight world's short message: fades in over 0.5 s, holds until 1.5 s
// and fades out by 2 s, drawn above its siblings.
class Toast : public MonoSingleton<Toast> {
 public:
  static constexpr float kFadeInEnd = 0.5f;
  static constexpr float kHoldEnd = 1.5f;
  static constexpr float kFadeOutEnd = 2.0f;

  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::Text> text;
  bool isShowing = false;
  float showingTime = 0;

  static constexpr const char* kSaveFailedText = "存档失败：进度暂时无法保存，请检查存储空间";

  // A message shown while another is fading restarts the cycle with it.
  void Show(const std::string& message);
  // From now on the player sees kSaveFailedText when a save fails after
  // saves worked (or at the first one); the game keeps trying at each save.
  static void WatchSaves();

  // Takes its own canvas group and the first label on its object or below.
  void Awake() override;
  void Update() override;
};
