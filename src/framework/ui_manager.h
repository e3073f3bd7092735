#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/type_name.h"
#include "framework/singleton.h"
#include "framework/ui_page.h"
#include "framework/ui_types.h"

// A page class that names its template at compile time (see UIPage).
template <class T>
concept HasPrefabPath = requires {
  { T::GetPrefabPath() } -> std::convertible_to<std::string_view>;
};

// Pushes the fight world's pages onto the active scene's root object
// "Canvas", keeps per scene name the pages opened in it (the last is the
// top page), pops them, and tells registered pages of pushes, pops and
// scene loads. Lists and listeners live for the whole process, so pages
// destroyed with their scene stay listed; every read skips them.
class UIManager : public Singleton<UIManager> {
 public:
  using PageList = std::vector<engine::Weak<UIPage>>;
  using PageListeners = std::map<std::string, PageList>;

  // Duration of the scale-in and the scale-out.
  static constexpr float pageTweenTime = 0.2f;

  std::map<std::string, PageList> scenePages;
  PageListeners pushSceneListeners, popSceneListeners, pushPageListeners, popPageListeners;

  // Listens to the current engine's scene notifications.
  UIManager();

  // Gives the scene a page list; a list from an earlier visit stays.
  void RegisterScene(const std::string& name);

  template <std::derived_from<UIPage> T>
  T* PushPage(const PageArgs& args = {}) {
    return PushPageWithAnimation<T>(PageAnimation::None, args);
  }
  // PushPageWithAnimation, unless a live page of class T is open in the
  // active scene already (two fast taps on one button): that page is
  // returned and nothing new is pushed.
  template <std::derived_from<UIPage> T>
  T* PushPageOnce(PageAnimation animation = PageAnimation::None, const PageArgs& args = {}) {
    if (T* open = FindActiveOf<T>()) return open;
    return PushPageWithAnimation<T>(animation, args);
  }
  template <std::derived_from<UIPage> T>
  T* FindActiveOf() const {
    for (UIPage* page : ActivePages())
      if (T* found = dynamic_cast<T*>(page)) return found;
    return nullptr;
  }
  // Instantiates T's template under the canvas, binds a page added to it,
  // hands it `args`, lists it and tells the PushPage listeners. Null (and
  // an error in the log) without a canvas, without a template path, or
  // without a page list for the scene, where the instance stays on the
  // canvas unlisted. Throws AssetError without the template and PageError
  // for a template whose "@" names clash; nothing of the page is then kept.
  template <std::derived_from<UIPage> T>
  T* PushPageWithAnimation(PageAnimation animation, const PageArgs& args = {});

  // Sets the page's registered fields from the children of root named
  // after them with "@" appended.
  template <std::derived_from<UIPage> T>
  static void BindChildFields(T* page, engine::GameObject* root) {
    BindFields(*page, typeid(T), root);
  }
  // The children below root named "<field>@", by field, searching the
  // whole subtree. Throws PageError naming a name that appears twice.
  static std::map<std::string, engine::GameObject*> CollectBoundChildren(engine::GameObject* root);

  // Closes the named page of the active scene, or its top page: destroyed
  // and delisted at once, or after shrinking with Scale.
  void PopPage(const std::optional<std::string>& name = std::nullopt,
               PageAnimation animation = PageAnimation::None);
  // The named page of the active scene, or its top page; logs why not.
  UIPage* GetPage(const std::optional<std::string>& name = std::nullopt) const;
  // The first live page of that name in the scene's list; no log.
  UIPage* FindPage(const std::string& sceneName, const std::string& pageName) const;
  UIPage* FindActivePage(const std::string& pageName) const;
  // The live pages of the active scene, in opening order.
  std::vector<UIPage*> ActivePages() const;
  // The active scene's first root object named "Canvas".
  static engine::GameObject* GetCanvas();
  // A built-in template under the canvas, as no page. Throws AssetError
  // without the template.
  static engine::GameObject* InstantiateOnCanvas(std::string_view path);

  void AddUIListener(const std::string& name, UIMessageType type, UIPage& page);
  void RemoveUIListener(const std::string& name, UIMessageType type, UIPage& page);

  void OnSceneLoaded(const std::string& scene, const std::string& mode);
  void OnSceneUnloaded(const std::string& scene);
  void OnActiveSceneChanged(const std::string& previous, const std::string& next);

 private:
  static void BindFields(UIPage& page, std::type_index type, engine::GameObject* root);
  static engine::GameObject* InstantiateUnder(engine::GameObject& canvas, const std::string& path);
  // A page the template did not carry, with its fields bound.
  static void BindAddedPage(UIPage& page, std::type_index type);
  // The push after the page is made: data, name, listing, listeners and
  // the scale-in. False when the scene has no page list.
  bool Open(UIPage& page, const std::string& path, PageAnimation animation, const PageArgs& args);
  void FinishPop(const std::string& scene, UIPage& page);
  PageListeners& ListenersOf(UIMessageType type);
  static void Tell(const PageListeners& listeners, UIMessageType type, const std::string& name);

  // The scene listeners die with this manager, whichever of it and the
  // engine goes first.
  engine::Object life_;
};

template <std::derived_from<UIPage> T>
T* UIManager::PushPageWithAnimation(PageAnimation animation, const PageArgs& args) {
  engine::GameObject* canvas = GetCanvas();
  if (!canvas) {
    engine::Log::Error("that scene don't have canvas");
    return nullptr;
  }
  // Settled at compile time, but refused at run time: a class without a
  // path is one placed in its scene, and pushing it is a logged no-op.
  if constexpr (!HasPrefabPath<T>) {
    engine::Log::Error("qorv error page " + engine::ReadableTypeName(typeid(T)) +
                       " don't have static GetPrefabPath method!");
    return nullptr;
  } else {
    const std::string path(T::GetPrefabPath());
    engine::GameObject* instance = InstantiateUnder(*canvas, path);
    T* page = instance->GetComponent<T>();
    if (!page) {
      page = instance->AddComponent<T>();
      BindAddedPage(*page, typeid(T));
    }
    return Open(*page, path, animation, args) ? page : nullptr;
  }
}
