/*
 * Keeps one label's text in step with the language table. Enabling the label and receiving a
 * LanguageChanged message both end in RefreshText, which asks GameDataManager for the row's text.
 * Start joins the message bus and OnDestroy leaves it, so a label disabled in between stays
 * registered.
 */
#include "content/language_localization.h"

#include <string>

#include "content/game_data_manager.h"
#include "engine/delegate.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "framework/message_center.h"

namespace {

constexpr const char* kLanguageChanged = "LanguageChanged";
// After GameDataManager's own listener (-1), so the language is set first.
constexpr int32_t kListenerPriority = 0;

}  // namespace

void LanguageLocalization::RefreshText() {
  engine::Text* text = gameObject()->GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Error("LanguageLocalization: '" + gameObject()->name() + "' has no text for Language " +
                       std::to_string(key));
    return;
  }
  text->SetText(GameDataManager::Instance().GetLanguageText(key));
}

void LanguageLocalization::OnLanguageChanged() { RefreshText(); }

void LanguageLocalization::OnEnable() { RefreshText(); }

void LanguageLocalization::Start() {
  MessageCenter::Instance().AddListener(kLanguageChanged,
                                        engine::Delegate<>(this, &LanguageLocalization::OnLanguageChanged),
                                        kListenerPriority);
}

void LanguageLocalization::OnDestroy() {
  // Mirrors the registration in Start, with the same message, object and method; changing one
  // without the other would leave the listener behind.
  MessageCenter::Instance().RemoveListener(
      kLanguageChanged, engine::Delegate<>(this, &LanguageLocalization::OnLanguageChanged));
}
