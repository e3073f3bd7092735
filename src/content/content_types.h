#pragma once

// Registers the content layer's components for templates: LanguageLocalization.
void RegisterContentTypes();
