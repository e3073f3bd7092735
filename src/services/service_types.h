#pragma once

// Registers the services' component types (HaldenSDK) for templates.
void RegisterServiceTypes();
