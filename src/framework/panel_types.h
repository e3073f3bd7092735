#pragma once

// Registers the framework's interface components for templates: Toast.
// Panels are added by the panel layer, not by templates.
void RegisterPanelTypes();
