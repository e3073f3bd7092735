/*
 * Installs the loader that picks an asset's source by its path prefix.
 */
#include "content/template_assets.h"

#include "content/bundle_asset_loader.h"
#include "content/resource_loader.h"
#include "engine/component_registry.h"
#include "engine/resources.h"

void RouteTemplateAssets() {
  engine::ComponentRegistry::SetAssetLoader(
      [](const std::string& path, std::type_index type) -> std::shared_ptr<engine::Asset> {
        // This narrower root must be tested before "Assets/", which would match it too. Without an
        // open bundle the result is null, with no fallback to the other sources.
        if (path.starts_with(ResourceLoader::kAssetRoot)) {
          const auto& bundle = ResourceLoader::Instance().contentBundle();
          return bundle ? bundle->LoadAsset(path, type) : nullptr;
        }
        if (path.starts_with("Assets/")) return BundleAssetLoader::LoadAsset(path, type);
        return engine::Resources::Load(path, type);
      });
}
