/*
 * Prepares the shared ADS_HaldenSdk and then drives the interstitial gate. Awake fills the unset
 * fields, binds the host's classes and copies the settings into the singleton, so they are in
 * place when Start calls InitAds. Update advances the counter in GameManager and opens the gate
 * once the gap is reached; nothing here closes the gate or resets the counter.
 */
#include "services/halden_sdk.h"

#include "app/game_manager.h"
#include "engine/log.h"
#include "engine/time.h"
#include "services/ads_halden_sdk.h"
#include "services/build_settings.h"
#include "services/host_call.h"

engine::AndroidJavaObject HaldenSDK::GetCurrentActivity() {
  const engine::AndroidJavaClass player(engine::JavaNames::InPackage(engine::JavaNames::kPlayerClass));
  return player.GetStatic<engine::AndroidJavaObject>("currentActivity");
}

engine::AndroidJavaObject HaldenSDK::GetApplicationContext() {
  return ADS_HaldenSdk::Instance().javaClass.GetStatic<engine::AndroidJavaObject>("currentApplication");
}

void HaldenSDK::Awake() {
  TakeUnsetFieldsFromBuildSettings();
  BindHost();
  _instance = this;
  ADS_HaldenSdk& ads = ADS_HaldenSdk::Instance();
  ads.AppKey = AppKey;
  ads.VideoId = VideoId;
  ads.InsertID = InsertID;
  ads.LanguageID = LanguageID;
}

void HaldenSDK::Start() { ADS_HaldenSdk::Instance().InitAds(); }

void HaldenSDK::Update() {
  outboardTime += engine::Time::DeltaTime();
  // With frames of 0.4 s the sum passes 1 at the third frame (1.2), which counts as one second.
  if (outboardTime < 1.0f) return;
  GameManager& gate = GameManager::Instance();
  gate.adSecondsCounter += 1;
  if (gate.adSecondsCounter >= ADS_HaldenSdk::kInterstitialGapSeconds) gate.interstitialAllowed = true;
  // What lies beyond the second is dropped: a long frame counts once.
  outboardTime = 0;
}

void HaldenSDK::TakeUnsetFieldsFromBuildSettings() {
  const BuildSettings& settings = BuildSettings::Get();
  // Empty and zero mean "not set", so a template can't ask for an id of 0: the build's value
  // replaces it.
  if (AppKey.empty()) AppKey = settings.AppKey;
  if (VideoId == 0) VideoId = settings.VideoId;
  if (InsertID == 0) InsertID = settings.InsertID;
  if (LanguageID == 0) LanguageID = settings.LanguageID;
}

void HaldenSDK::BindHost() {
  // Without the host's classes the SDK stays unbound; every request then
  // logs its failure and the game goes on.
  ADS_HaldenSdk& ads = ADS_HaldenSdk::Instance();
  TryHost("binding the ad SDK", [&] {
    ads.javaClass = engine::AndroidJavaClass(engine::JavaNames::InPackage(AndroidCallClassName));
    // GetApplicationContext reads ads.javaClass, so the class must be assigned first. A throw at
    // one step skips the steps after it.
    ads.SDKActivity = GetCurrentActivity();
    ads.SDKApplication = GetApplicationContext();
  });
}
