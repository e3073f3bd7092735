#pragma once

// Registers the services' component types for templates.
void RegisterServiceTypes();
