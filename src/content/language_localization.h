#pragma once

#include <cstdint>

#include "engine/component.h"

// Shows the text of one Language row in the text widget on its object, and
// reads it again when shown and when the language changes.
class LanguageLocalization : public engine::Component {
 public:
  int32_t key = 0;  // the Language id, set per label in the templates

  // A label without a text widget logs an error and changes nothing.
  void RefreshText();
  void OnLanguageChanged();

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
};
