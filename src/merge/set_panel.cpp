/*
 * Connects the settings controls to their handlers, then sets both toggles from the current
 * category volumes. The handlers pass each change straight to SoundManager, and the panel holds no
 * sound state beyond the toggles.
 */
#include "merge/set_panel.h"

#include "app/panel_paths.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "framework/delay_helper.h"
#include "framework/panel_manager.h"
#include "framework/sound_manager.h"
#include "merge/main_panel.h"
#include "services/build_settings.h"

void SetPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::SetPanel);
}

void SetPanel::Inited() {
  PanelBase::Inited();
  RequireComponent<engine::Button>("black")->onClick.AddListener(
      engine::Delegate<>(this, &SetPanel::OnCloseClick));
  RequireComponent<engine::Button>("bg/fankuiBtn")
      ->onClick.AddListener(engine::Delegate<>(this, &SetPanel::OnPolicyClick));
  effectToggle = RequireComponent<engine::Toggle>("bg/effectTog");
  musicToggle = RequireComponent<engine::Toggle>("bg/musicTog");
  effectToggle->onValueChanged.AddListener(engine::Delegate<bool>(this, &SetPanel::OnEffectToggle));
  musicToggle->onValueChanged.AddListener(engine::Delegate<bool>(this, &SetPanel::OnMusicToggle));

  SoundManager& sound = SoundManager::Instance();
  // A volume of exactly 0 counts as muted and turns the toggle on; any other volume turns it off.
  effectToggle->SetIsOn(sound.GetCategoryVolume(SoundManager::kEffectCategory) == 0);
  musicToggle->SetIsOn(sound.GetCategoryVolume(SoundManager::kMusicCategory) == 0);
}

void SetPanel::OnCloseClick() { PanelManager::Instance().ClosePanel("SetPanel"); }

void SetPanel::OnPolicyClick() {
  const std::string& url = BuildSettings::Get().privacyPolicyUrl;
  // The settings loader treats this key as optional and does not report its absence, so the error
  // appears here, when the player taps the link.
  if (url.empty()) {
    engine::Log::Error(
        "SetPanel: BuildSettings.json has no \"privacyPolicyUrl\"; the privacy page cannot open");
    return;
  }
  DelayHelper::Instance().OpenUrlOrShowIt(url);
}

// The value goes through without inversion, because on already means muted.
void SetPanel::OnEffectToggle(bool on) { SoundManager::SetMuted(SoundManager::kEffectCategory, on); }

void SetPanel::OnMusicToggle(bool on) { SoundManager::SetMuted(SoundManager::kMusicCategory, on); }
