#pragma once

// Registers the content layer's components for templates: LanguageLocalization and
// GlobalExcelData.
void RegisterContentTypes();
