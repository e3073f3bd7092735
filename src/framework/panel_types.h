#pragma once

// Registers the framework's components for templates: Toast, Pool, the
// dialog page and the small widgets. Panels are added by the panel layer,
// not by templates.
void RegisterPanelTypes();
