#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/ui_page.h"

namespace engine {
class Button;
class GameObject;
class Toggle;
}  // namespace engine

enum class SettingKind : int32_t;

// The fight world's settings: music, sound effects and vibration as
// sliding switches over the player's settings (the merge world's panel
// keeps the same ones), the privacy and terms links, and close.
class SettingPage : public UIPage {
 public:
  static constexpr std::string_view GetPrefabPath() { return "Prefab/SettingPage"; }
  std::string GetPageName() const override { return "SettingPage"; }

  static constexpr float kKnobSlideSeconds = 0.2f;

  engine::Button* closeBtn = nullptr;
  engine::Toggle* musicToggle = nullptr;
  engine::Toggle* effectToggle = nullptr;
  engine::Toggle* vibrateToggle = nullptr;
  engine::GameObject* musicon = nullptr;
  engine::GameObject* musicoff = nullptr;
  engine::GameObject* soundon = nullptr;
  engine::GameObject* soundoff = nullptr;
  engine::GameObject* shakeon = nullptr;
  engine::GameObject* shakeoff = nullptr;
  engine::Button* privacyBtn = nullptr;
  engine::Button* termBtn = nullptr;
  float knobOffX = -129.4f;
  float knobOnX = -10.2f;

  void InitToggles();
  // The knob at its place at once, and "Background" shown while on.
  void SetToggleKnob(engine::Toggle* toggle);
  // The knob slides there; "Background" follows when it arrives.
  void AnimateToggleKnob(engine::Toggle* toggle);

  void OnValueChangedMusic(bool isOn);
  void OnValueChangedEffect(bool isOn);
  void OnValueChangedVibrate(bool isOn);
  void OnCloseClicked();
  void OnPrivacyBtnClicked();
  void OnTermBtnClicked();

  void Start() override;
  void OnDestroy() override;

 private:
  void BindButtons(bool bind);
  float KnobXOf(const engine::Toggle* toggle) const;
  // Saves the switch's setting, then re-applies the settings to the merge
  // world's sound categories, so that one choice holds in both worlds.
  static void Store(SettingKind kind, bool isOn);
};
