#pragma once

// Registers the framework's components for templates: Toast and Pool.
// Panels are added by the panel layer, not by templates.
void RegisterPanelTypes();
