/*
 * Opens and closes pages on the active scene's canvas and tells listening pages about it. A push
 * starts in the header's template, which makes the instance and hands it to Open; a pop runs from
 * PopPage through GetPage to FinishPop, at once or when a tween ends. Both work on scenePages,
 * keyed by scene name, and report through Tell. Entries are weak, so lookups step over destroyed
 * pages, while Open and AddUIListener prune them. RegisterScene has to run for a scene before Open
 * can list a page there.
 */
#include "framework/ui_manager.h"

#include <algorithm>
#include <utility>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/template.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace {

constexpr const char* kCanvas = "Canvas";

const std::string& ActiveSceneName() { return engine::Engine::Get().Scenes().ActiveSceneName(); }

void LogNoCanvas() { engine::Log::Error("that scene don't have canvas"); }

bool IsDestroyed(const engine::Weak<UIPage>& page) { return !page; }

// Walks from the back past entries whose page is gone: if B is destroyed in [A, B], the top is A.
UIPage* TopPage(const UIManager::PageList& list) {
  for (auto entry = list.rbegin(); entry != list.rend(); ++entry)
    if (UIPage* page = entry->Get()) return page;
  return nullptr;
}

// Hides a page's first child, its dark backdrop, for a scale animation.
engine::Weak<engine::GameObject> HideBackdrop(engine::GameObject& instance) {
  if (instance.ChildCount() == 0) return nullptr;
  engine::GameObject* backdrop = instance.GetChild(0);
  backdrop->SetActive(false);
  return backdrop;
}

// Grows the page from 0 to 1, whatever root scale its template had. The backdrop returns only at
// full size, so it is not seen growing; it is held weakly because the page may be destroyed before
// the tween ends.
void ScaleIn(engine::GameObject& instance) {
  engine::Weak<engine::GameObject> backdrop = HideBackdrop(instance);
  instance.SetLocalScale({0, 0, 0});
  engine::Tweens::Scale(&instance, 1.0f, UIManager::pageTweenTime).OnComplete([backdrop] {
    if (backdrop) backdrop->SetActive(true);
  });
}

void CollectInto(const engine::GameObject& parent, const std::string& rootName,
                 std::map<std::string, engine::GameObject*>& bound) {
  for (int i = 0; i < parent.ChildCount(); ++i) {
    engine::GameObject* child = parent.GetChild(i);
    const std::string& name = child->name();
    // A lone "@" carries no field name and is passed over; "title@" is stored as "title". emplace
    // refuses a key that is already there, so a second "title@" anywhere below the root throws.
    if (name.size() > 1 && name.back() == '@' &&
        !bound.emplace(name.substr(0, name.size() - 1), child).second)
      throw PageError("page '" + rootName + "': more than one child is named '" + name + "'");
    // Marked children are searched too, so one marked child inside another gets its own entry in
    // the same flat map.
    CollectInto(*child, rootName, bound);
  }
}

}  // namespace

UIManager::UIManager() {
  engine::SceneManager& scenes = engine::Engine::Get().Scenes();
  scenes.sceneLoaded.Add(engine::Delegate<const std::string&, const std::string&>(
      [this](const std::string& scene, const std::string& mode) { OnSceneLoaded(scene, mode); }, &life_));
  scenes.sceneUnloaded.Add(engine::Delegate<const std::string&>(
      [this](const std::string& scene) { OnSceneUnloaded(scene); }, &life_));
  scenes.activeSceneChanged.Add(engine::Delegate<const std::string&, const std::string&>(
      [this](const std::string& previous, const std::string& next) { OnActiveSceneChanged(previous, next); },
      &life_));
}

void UIManager::RegisterScene(const std::string& name) { scenePages.try_emplace(name); }

std::map<std::string, engine::GameObject*> UIManager::CollectBoundChildren(engine::GameObject* root) {
  std::map<std::string, engine::GameObject*> bound;
  CollectInto(*root, root->name(), bound);
  return bound;
}

void UIManager::PopPage(const std::optional<std::string>& name, PageAnimation animation) {
  UIPage* page = GetPage(name);
  if (!page) return;
  // Copied now, since another scene may be active when the shrink ends, and FinishPop must search
  // the list the page was found in.
  const std::string scene = ActiveSceneName();
  // The page's own object: another page of the same name may lie under it.
  engine::GameObject* target = page->gameObject();
  // Only a page directly under the active scene's canvas is closed; one that sits under another
  // object is logged and left open.
  if (target->parent() != GetCanvas()) {
    engine::Log::Error("poppage can't find " + page->GetPageName());
    return;
  }
  if (animation == PageAnimation::None) {
    FinishPop(scene, *page);
    return;
  }
  HideBackdrop(*target);
  // The page stays listed while it shrinks, so GetPage can still return it. If it is destroyed
  // first, the callback does nothing: no PopPage message goes out, and the dead entry waits for
  // the next Open in that scene to drop it.
  engine::Weak<UIPage> closing(page);
  engine::Tweens::Scale(target, 0.0f, pageTweenTime).OnComplete([scene, closing] {
    if (closing) Instance().FinishPop(scene, *closing);
  });
}

// With [A, B, A] open, no name gives the last A, but the name A gives the first, because FindPage
// searches from the oldest. A scene without live pages is logged as information even when a name
// was asked for; an unknown name is an error.
UIPage* UIManager::GetPage(const std::optional<std::string>& name) const {
  if (!GetCanvas()) {
    LogNoCanvas();
    return nullptr;
  }
  const std::string& scene = ActiveSceneName();
  auto list = scenePages.find(scene);
  if (list == scenePages.end()) {
    engine::Log::Error("can't find scene page info poppage");
    return nullptr;
  }
  UIPage* top = TopPage(list->second);
  if (!top) {
    engine::Log::Info("current scene don't have any page");
    return nullptr;
  }
  if (!name) return top;
  UIPage* page = FindPage(scene, *name);
  if (!page) engine::Log::Error("can't find the uipage by the name");
  return page;
}

UIPage* UIManager::FindPage(const std::string& sceneName, const std::string& pageName) const {
  auto list = scenePages.find(sceneName);
  if (list == scenePages.end()) return nullptr;
  for (const engine::Weak<UIPage>& entry : list->second)
    if (UIPage* page = entry.Get(); page && page->GetPageName() == pageName) return page;
  return nullptr;
}

UIPage* UIManager::FindActivePage(const std::string& pageName) const {
  return FindPage(ActiveSceneName(), pageName);
}

std::vector<UIPage*> UIManager::ActivePages() const {
  std::vector<UIPage*> pages;
  auto list = scenePages.find(ActiveSceneName());
  if (list == scenePages.end()) return pages;
  for (const engine::Weak<UIPage>& entry : list->second)
    if (UIPage* page = entry.Get()) pages.push_back(page);
  return pages;
}

// Searched on each call, so the result follows a scene change. A canvas below another object is
// not found.
engine::GameObject* UIManager::GetCanvas() {
  for (engine::GameObject* root : engine::Engine::Get().GetWorld().ActiveScene().GetRootGameObjects())
    if (root->name() == kCanvas) return root;
  return nullptr;
}

engine::GameObject* UIManager::InstantiateOnCanvas(std::string_view path) {
  engine::GameObject* canvas = GetCanvas();
  if (!canvas) {
    LogNoCanvas();
    return nullptr;
  }
  return InstantiateUnder(*canvas, std::string(path));
}

void UIManager::AddUIListener(const std::string& name, UIMessageType type, UIPage& page) {
  PageList& list = ListenersOf(type)[name];
  std::erase_if(list, IsDestroyed);
  // One entry per page, name and type, so Tell reaches a page once per message.
  if (std::find(list.begin(), list.end(), &page) != list.end()) {
    engine::Log::Error("please do not register " + name + " " + UIMessageTypeName(type) + " again");
    return;
  }
  list.emplace_back(&page);
}

void UIManager::RemoveUIListener(const std::string& name, UIMessageType type, UIPage& page) {
  PageListeners& listeners = ListenersOf(type);
  auto list = listeners.find(name);
  if (list == listeners.end()) {
    engine::Log::Error("the " + UIMessageTypeName(type) + " don;t have " + name + " registered");
    return;
  }
  auto entry = std::find(list->second.begin(), list->second.end(), &page);
  if (entry == list->second.end()) {
    engine::Log::Error(page.GetPageName() + " don't registered " + UIMessageTypeName(type) + " " + name);
    return;
  }
  list->second.erase(entry);
}

void UIManager::OnSceneLoaded(const std::string& scene, const std::string& mode) {
  engine::Log::Info("UIManager " + scene + " loaded mode is " + mode);
  // The engine has already made the loaded scene the active one.
  Tell(pushSceneListeners, UIMessageType::PushScene, scene);
}

void UIManager::OnSceneUnloaded(const std::string& scene) {
  engine::Log::Info("UIManager " + scene + " unloaded");
}

void UIManager::OnActiveSceneChanged(const std::string& previous, const std::string& next) {
  // An empty previous name shows as "Replaced": a change from "" to "Fight" logs "Scenes:
  // Replaced, Fight".
  engine::Log::Info("Scenes: " + (previous.empty() ? std::string("Replaced") : previous) + ", " + next);
}

void UIManager::BindFields(UIPage& page, std::type_index type, engine::GameObject* root) {
  // The whole subtree is collected before a field is set, so a name clash throws with the page
  // still unbound. A page without marked children needs no registry entry.
  const std::map<std::string, engine::GameObject*> bound = CollectBoundChildren(root);
  if (bound.empty()) return;
  const engine::ComponentType* fields = engine::ComponentRegistry::Find(type);
  if (!fields) {
    engine::Log::Error(page.TypeName() + " is not registered with its fields, so the '@' children of '" +
                       root->name() + "' stay unbound");
    return;
  }
  for (const auto& [field, child] : bound) fields->AssignReference(page, field, child);
}

engine::GameObject* UIManager::InstantiateUnder(engine::GameObject& canvas, const std::string& path) {
  return engine::RequireResourceTemplate(path)->Instantiate(&canvas);
}

void UIManager::BindAddedPage(UIPage& page, std::type_index type) {
  engine::GameObject* instance = page.gameObject();
  try {
    BindFields(page, type, instance);
  } catch (const PageError&) {
    // A push that throws returns no page pointer, so the instance has to be removed here or it
    // would stay on the canvas. The bare throw passes the same exception on.
    engine::GameObject::Destroy(instance);
    throw;
  }
}

bool UIManager::Open(UIPage& page, const std::string& path, PageAnimation animation, const PageArgs& args) {
  const std::string name = page.GetPageName();
  // Data comes first, so when listeners hear of the page it has its arguments and is the top entry
  // of its list. Without a list it still gets data and name, but is neither announced nor
  // animated.
  page.OnReceiveData(args);
  engine::GameObject* instance = page.gameObject();
  instance->SetName(name);
  auto list = scenePages.find(ActiveSceneName());
  if (list == scenePages.end()) {
    engine::Log::Error("can't find scene page info " + path);
    return false;
  }
  std::erase_if(list->second, IsDestroyed);
  list->second.emplace_back(&page);
  Tell(pushPageListeners, UIMessageType::PushPage, name);
  if (animation == PageAnimation::Scale) ScaleIn(*instance);
  return true;
}

void UIManager::FinishPop(const std::string& scene, UIPage& page) {
  const std::string pageName = page.GetPageName();
  engine::GameObject::Destroy(page.gameObject());
  // A page popped twice while it shrank is delisted, and announced, once.
  auto list = scenePages.find(scene);
  if (list == scenePages.end() || std::erase(list->second, &page) == 0) return;
  // Told after delisting: when B is popped from [A, B] and the scene is still active, a listener
  // asking for the top page gets A.
  Tell(popPageListeners, UIMessageType::PopPage, pageName);
}

// PopPage leaves the switch for the last return, which also takes values outside the enum.
UIManager::PageListeners& UIManager::ListenersOf(UIMessageType type) {
  switch (type) {
    case UIMessageType::PushScene:
      return pushSceneListeners;
    case UIMessageType::PopScene:
      return popSceneListeners;
    case UIMessageType::PushPage:
      return pushPageListeners;
    case UIMessageType::PopPage:
      break;
  }
  return popPageListeners;
}

void UIManager::Tell(const PageListeners& listeners, UIMessageType type, const std::string& name) {
  auto found = listeners.find(name);
  if (found == listeners.end()) return;
  // A copy: a listener told may register or remove listeners.
  const PageList told = found->second;
  // A listener removed during this round is still told, and one added waits for the next message.
  for (const engine::Weak<UIPage>& listener : told)
    if (UIPage* page = listener.Get()) page->OnUIMessage(type, name);
}
