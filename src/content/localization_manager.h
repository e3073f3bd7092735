#pragma once

#include <string>
#include <string_view>

// The merge world's localized terms, from the built-in data asset
// "Localization" ({"languages": [...], "terms": {"<key>": {"<language>":
// "<text>"}}}, compiled from assets/tables/Localization.tsv).
class LocalizationManager {
 public:
  static constexpr std::string_view kDefaultLanguage = "SimplifiedChinese";

  // The term's text in the current language; empty for a term or language the
  // data does not have. The right-to-left and parameter options are accepted
  // for the callers' sake: no language here is written right to left and no
  // term takes parameters.
  static std::string GetTranslation(const std::string& term, bool fixForRTL = true,
                                    int maxLineLengthForRTL = 0, bool ignoreRTLnumbers = true,
                                    bool applyParameters = false);
  static const std::string& CurrentLanguage();
  static void SetCurrentLanguage(std::string language);
};
