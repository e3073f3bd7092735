#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/resource_types.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/image.h"

// A small test panel: buttons cycle through backgrounds, bear pictures and
// icons, and load, show and release a model. The pictures take a reference
// at every press and keep it; only the model is given back.
class TestUI : public engine::Component {
 public:
  std::vector<std::string> backgroundPaths = {"Assets/AssetBundle/Background/Background_01.jpg",
                                              "Assets/AssetBundle/Background/Background_02.jpg"};
  std::vector<std::string> bearPaths = Numbered("Assets/AssetBundle/Atlas/Bear/Bear_", 1, 8, ".png");
  std::vector<std::string> iconPaths =
      Numbered("Assets/AssetBundle/Icon/INV_Weapon_Shortblade_", 40, 49, ".png");
  std::string modelPath = "Assets/AssetBundle/Model/GeBuLin/GeBuLin.prefab";

  engine::Weak<engine::GameObject> m_ModelRoot;
  // The raw images show textures, drawn whole.
  engine::Weak<engine::Image> m_RawImage_Background;
  engine::Weak<engine::Image> m_Image_Bear;
  engine::Weak<engine::Image> m_RawImage_Icon;

  std::shared_ptr<ResourceFramework::IResource> modelResource;
  engine::Weak<engine::GameObject> modelInstance;
  int backgroundIndex = -1;
  int bearIndex = -1;
  int iconIndex = -1;

  void Start() override;

  void OnChangeBackground();
  void OnChangeBear();
  void OnChangeIcon();
  void OnLoadModel();
  void OnUnloadModel();

 private:
  static std::vector<std::string> Numbered(const std::string& prefix, int first, int last,
                                           const std::string& suffix);
  // The next path's resource, loaded at once; null when there are no paths.
  static std::shared_ptr<ResourceFramework::IResource> LoadNext(const std::vector<std::string>& paths,
                                                                int& index);
  static void ShowTexture(engine::Image* image, const std::shared_ptr<engine::Texture>& texture);
};
