/*
 * Shows the player's saved settings as switches and writes each change back. Start sets the
 * switches from the saved values and only then binds the handlers, which OnDestroy unbinds. A
 * change slides the knob, plays the click, saves through Store and swaps the on and off icons;
 * music and effects also pass the new value on at once.
 */
#include "fight/setting_page.h"

#include "content/game_data_manager.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "fight/fight_feedback.h"
#include "fight/page_effects.h"
#include "framework/always_ad_here.h"
#include "framework/delay_helper.h"
#include "framework/message_center.h"
#include "framework/sound_manager.h"
#include "framework/ui_manager.h"
#include "services/build_settings.h"

namespace {

constexpr const char* kMusic = "Audio/Music/Music.mp3";

// Null for a null toggle as well as for a missing child, so callers need one check for both.
engine::GameObject* Child(const engine::Toggle* toggle, std::string_view name) {
  return toggle ? toggle->gameObject()->FindChild(name) : nullptr;
}

// Keeps the y the knob has, since the switch slides along x alone.
void SetKnobX(engine::GameObject* knob, float x) {
  engine::RectTransform* rect = knob->rectTransform();
  rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

void ShowIcons(engine::GameObject* on, engine::GameObject* off, bool isOn) {
  SetShown(on, isOn);
  SetShown(off, !isOn);
}

// A link whose address the build does not give says so instead of opening nothing silently.
void OpenLink(const std::string& url, const char* key) {
  if (url.empty()) {
    engine::Log::Error(std::string("SettingPage: BuildSettings.json has no \"") + key +
                       "\"; the link cannot open");
    return;
  }
  DelayHelper::Instance().OpenUrlOrShowIt(url);
}

}  // namespace

void SettingPage::Start() {
  InitToggles();
  BindButtons(true);
}

void SettingPage::OnDestroy() { BindButtons(false); }

// A saved value of 1 counts as on, and anything else as off.
void SettingPage::InitToggles() {
  const struct {
    SettingKind kind;
    engine::Toggle* toggle;
    engine::GameObject *on, *off;
  } groups[] = {{SettingKind::Sound, musicToggle, musicon, musicoff},
                {SettingKind::Effect, effectToggle, soundon, soundoff},
                {SettingKind::Vibrate, vibrateToggle, shakeon, shakeoff}};
  for (const auto& group : groups) {
    const bool isOn = GameDataManager::GetSetting(group.kind) == 1;
    // Without notify, so that a call made while the handlers are bound does not click and save the
    // value again.
    if (group.toggle) group.toggle->SetIsOnWithoutNotify(isOn);
    SetToggleKnob(group.toggle);
    ShowIcons(group.on, group.off, isOn);
  }
}

// One list serves both directions, so what Start binds, OnDestroy unbinds.
void SettingPage::BindButtons(bool bind) {
  BindButton(bind, closeBtn, this, &SettingPage::OnCloseClicked);
  BindButton(bind, privacyBtn, this, &SettingPage::OnPrivacyBtnClicked);
  BindButton(bind, termBtn, this, &SettingPage::OnTermBtnClicked);
  BindToggle(bind, musicToggle, this, &SettingPage::OnValueChangedMusic);
  BindToggle(bind, effectToggle, this, &SettingPage::OnValueChangedEffect);
  BindToggle(bind, vibrateToggle, this, &SettingPage::OnValueChangedVibrate);
}

// Reads the toggle unchecked: both callers have returned by now if it is null, because then no
// knob was found.
float SettingPage::KnobXOf(const engine::Toggle* toggle) const { return toggle->isOn() ? knobOnX : knobOffX; }

void SettingPage::SetToggleKnob(engine::Toggle* toggle) {
  engine::GameObject* knob = Child(toggle, "Checkmark");
  if (!knob) return;
  SetKnobX(knob, KnobXOf(toggle));
  SetShown(Child(toggle, "Background"), toggle->isOn());
}

// With the default ends, a toggle that reads on slides from -129.4 to -10.2 in 0.2 seconds.
void SettingPage::AnimateToggleKnob(engine::Toggle* toggle) {
  engine::GameObject* knob = Child(toggle, "Checkmark");
  if (!knob) return;
  // A tap during a slide turns the knob round from where it is.
  engine::Tweens::KillTweensOf(knob);
  const bool wasOn = toggle->isOn();
  // Held weakly because the background may be gone when the slide ends. The knob is a plain
  // pointer, which is why the slide is linked to it.
  const engine::Weak<engine::GameObject> background = Child(toggle, "Background");
  engine::Tweens::To([knob] { return knob->rectTransform()->anchoredPosition().x; },
                     [knob](float x) { SetKnobX(knob, x); }, KnobXOf(toggle), kKnobSlideSeconds)
      .SetLink(knob)
      .OnComplete([background, wasOn] { SetShown(background.Get(), wasOn); });
}

// Saves first, because RestoreMutes has to work from the new value.
void SettingPage::Store(SettingKind kind, bool isOn) {
  GameDataManager::SetSetting(kind, isOn ? 1 : 0);
  SoundManager::RestoreMutes();
}

// The click comes after the slide starts and before the setting is saved,
// so switching effects on is silent and switching them off clicks.
void SettingPage::OnValueChangedMusic(bool isOn) {
  AnimateToggleKnob(musicToggle);
  PlayClickSound();
  Store(SettingKind::Sound, isOn);
  // The track is also resumed or paused directly. Without a sound host the choice is still saved.
  if (AlwaysAdHere* sound = AlwaysAdHere::GetInstance())
    isOn ? sound->ResumeMusic(kMusic) : sound->PauseMusic();
  ShowIcons(musicon, musicoff, isOn);
}

// The broadcast follows the save, so a listener that reads the setting back finds the value it was
// sent.
void SettingPage::OnValueChangedEffect(bool isOn) {
  AnimateToggleKnob(effectToggle);
  PlayClickSound();
  Store(SettingKind::Effect, isOn);
  MessageCenter::Instance().Broadcast<int>("EffectSettingChange", isOn ? 1 : 0);
  ShowIcons(soundon, soundoff, isOn);
}

void SettingPage::OnValueChangedVibrate(bool isOn) {
  PlayClickSound();
  AnimateToggleKnob(vibrateToggle);
  Store(SettingKind::Vibrate, isOn);
  ShowIcons(shakeon, shakeoff, isOn);
}

void SettingPage::OnCloseClicked() {
  PlayClickSound();
  UIManager::Instance().PopPage(std::nullopt, PageAnimation::None);
}

void SettingPage::OnPrivacyBtnClicked() {
  PlayClickSound();
  OpenLink(BuildSettings::Get().privacyPolicyUrl, "privacyPolicyUrl");
}

void SettingPage::OnTermBtnClicked() {
  PlayClickSound();
  OpenLink(BuildSettings::Get().termsUrl, "termsUrl");
}
