/*
 * Registers two content components by name; LanguageLocalization exposes its key as a field, while
 * GlobalExcelData is registered without fields.
 */
#include "content/content_types.h"

#include "content/global_excel_data.h"
#include "content/language_localization.h"
#include "engine/component_registry.h"

void RegisterContentTypes() {
  engine::ComponentRegistry::Register<LanguageLocalization>("LanguageLocalization")
      .Field("key", &LanguageLocalization::key);
  engine::ComponentRegistry::Register<GlobalExcelData>("GlobalExcelData");
}
