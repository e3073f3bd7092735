/*
 * Handles the panel's buttons. The picture handlers share LoadNext, which advances a per-picture
 * index and loads that path at once, then set the sprite if the image still exists. The model
 * handlers work as a pair around modelResource: while it is set a model counts as loaded, so each
 * load is matched by one unload.
 */
#include "content/examples/test_ui.h"

#include "content/resource_manager.h"
#include "engine/render/texture.h"

using ResourceFramework::IResource;
using ResourceFramework::ResourceManager;

std::vector<std::string> TestUI::Numbered(const std::string& prefix, int first, int last,
                                          const std::string& suffix) {
  std::vector<std::string> paths;
  for (int i = first; i <= last; ++i) paths.push_back(prefix + std::to_string(i) + suffix);
  return paths;
}

void TestUI::Start() {
  // -1 makes the first press show entry 0.
  backgroundIndex = -1;
  bearIndex = -1;
  iconIndex = -1;
}

std::shared_ptr<IResource> TestUI::LoadNext(const std::vector<std::string>& paths, int& index) {
  if (paths.empty()) return nullptr;
  // Wraps at the end: with two paths the index runs -1, 0, 1, 0.
  index = (index + 1) % int(paths.size());
  return ResourceManager::Instance().Load(paths[size_t(index)], false);
}

void TestUI::ShowTexture(engine::Image* image, const std::shared_ptr<engine::Texture>& texture) {
  if (!image) return;
  // A null texture clears the image instead of leaving the previous picture up.
  image->SetSprite(
      texture ? engine::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())})
              : nullptr);
}

void TestUI::OnChangeBackground() {
  if (auto resource = LoadNext(backgroundPaths, backgroundIndex))
    ShowTexture(m_RawImage_Background.Get(),
                std::dynamic_pointer_cast<engine::Texture>(resource->GetAsset()));
}

void TestUI::OnChangeBear() {
  if (auto resource = LoadNext(bearPaths, bearIndex))
    if (engine::Image* image = m_Image_Bear.Get()) image->SetSprite(resource->GetAsset<engine::Sprite>());
}

void TestUI::OnChangeIcon() {
  if (auto resource = LoadNext(iconPaths, iconIndex))
    ShowTexture(m_RawImage_Icon.Get(), resource->GetAsset<engine::Texture>());
}

void TestUI::OnLoadModel() {
  // A second press must not load again, or the extra reference would never be given back.
  if (modelResource) return;
  modelResource = ResourceManager::Instance().Load(modelPath, false);
  modelInstance = modelResource->Instantiate(m_ModelRoot.Get(), false);
  if (engine::GameObject* model = modelInstance.Get()) model->SetLocalEulerAngles({0, 180, 0});
}

void TestUI::OnUnloadModel() {
  if (!modelResource) return;
  // Unload needs the resource, so it comes before the reset.
  ResourceManager::Instance().Unload(modelResource);
  modelResource.reset();
  // The clone may already have gone with its parent, hence the check.
  if (engine::GameObject* model = modelInstance.Get()) engine::GameObject::Destroy(model);
  modelInstance.Reset();
}
