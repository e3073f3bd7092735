#include "content/resource_loader.h"

#include "content/resource_error.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"

engine::Routine ResourceLoader::LoadBundle(std::function<void()> callback) {
  auto request = engine::AssetBundle::LoadFromFileAsync(
      "jar:file://" + engine::Engine::Get().App().DataPath() + "!/assets/indata", 0);
  co_await engine::WaitFor(*request);
  // Never closed: the fight world reads it for the rest of the process.
  contentBundle_ = request->assetBundle();
  callback();
}

const std::shared_ptr<engine::AssetBundle>& ResourceLoader::OpenBundle(const char* operation) const {
  if (!contentBundle_)
    throw ResourceFramework::ResourceError(std::string("ResourceLoader.") + operation +
                                           "() the content bundle indata is not open.");
  return contentBundle_;
}

std::shared_ptr<engine::Asset> ResourceLoader::LoadNow(const std::string& path, std::type_index type) {
  const std::string full = std::string(kAssetRoot) + path;
  std::shared_ptr<engine::Asset> asset = OpenBundle("GetAsset")->LoadAsset(full, type);
  engine::Log::Info("Android GetResources:" + full);
  return asset;
}

std::shared_ptr<engine::AssetBundleRequest> ResourceLoader::Request(const std::string& path,
                                                                    std::type_index type) {
  const std::string full = std::string(kAssetRoot) + path;
  auto request = OpenBundle("LoadAssetAsync")->LoadAssetAsync(full, type);
  engine::Log::Info("Async GetResources:" + full);
  return request;
}
