#pragma once

// Where the assets that templates name come from: a project path below
// "Assets/AssetsPackage/" from the built-in content bundle (once the fight
// world has opened it), any other "Assets/..." path from the content bundles,
// and anything else from the built-in resources.
void RouteTemplateAssets();
