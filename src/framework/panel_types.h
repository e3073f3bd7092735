#pragma once

// Registers the framework's components for templates: Toast, Pool and the
// small widgets. Panels are added by the panel layer, not by templates.
void RegisterPanelTypes();
