/*
 * Looks terms up in the Localization asset under one process-wide language name. GetTranslation
 * asks the resources for the asset on each call, and a language change takes effect at the next
 * lookup.
 */
#include "content/localization_manager.h"

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

// Built on first use, so static initialisers elsewhere can already call it.
std::string& Language() {
  static std::string language(LocalizationManager::kDefaultLanguage);
  return language;
}

}  // namespace

std::string LocalizationManager::GetTranslation(const std::string& term, bool, int, bool, bool) {
  const auto data = engine::Resources::Load<engine::DataAsset>("Localization");
  if (!data) {
    engine::Log::Error("no localization data \"Localization\" in the built-in resources");
    return "";
  }
  // Without a "terms" entry an empty object stands in, and the lookup gives "".
  const auto& terms = data->data().value("terms", nlohmann::json::object());
  const auto found = terms.find(term);
  if (found == terms.end() || !found->is_object()) return "";
  const auto text = found->find(Language());
  return text != found->end() && text->is_string() ? text->get<std::string>() : "";
}

const std::string& LocalizationManager::CurrentLanguage() { return Language(); }

void LocalizationManager::SetCurrentLanguage(std::string language) { Language() = std::move(language); }
