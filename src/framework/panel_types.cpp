/*
 * Enters framework components in the component registry under string names, together with the data
 * members that can be set through it. RegisterPanelTypes is the way in and leaves the small
 * widgets to RegisterWidgets. The strings are independent of the C++ identifiers, so renaming a
 * class or member does not change the registered name.
 */
#include "framework/panel_types.h"

#include "engine/component_registry.h"
#include "engine/engine_types.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/change_all_particles_to_ui_particle.h"
#include "framework/change_rotator.h"
#include "framework/circle_work.h"
#include "framework/close_on_click.h"
#include "framework/destroy_self.h"
#include "framework/outline_sub.h"
#include "framework/pool.h"
#include "framework/rotate_self.h"
#include "framework/tips_page.h"
#include "framework/toast.h"

namespace {

void RegisterWidgets() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<RotateSelf>("RotateSelf").Field("speed", &RotateSelf::speed);
  ComponentRegistry::Register<DestroySelf>("DestroySelf").Field("liveTime", &DestroySelf::liveTime);
  ComponentRegistry::Register<CloseOnClick>("CloseOnClick").Field("target", &CloseOnClick::target);
  ComponentRegistry::Register<ChangeRotator>("ChangeRotator");
  auto outline = ComponentRegistry::Register<OutlineSub>("OutlineSub");
  // OutlineSub declares no members of its own and the effectDistance it reads is inherited, so its
  // fields come from the engine's shared helper.
  engine::ShadowFields(outline);
  ComponentRegistry::Register<ChangeAllParticlesToUIParticle>("ChangeAllParticlesToUIParticle");
  ComponentRegistry::Register<CircleWork>("CircleWork");
}

}  // namespace

void RegisterPanelTypes() {
  engine::ComponentRegistry::Register<Toast>("Toast");
  // The active and inactive lists are left out: they are run-time state, filled by PreLoad and
  // Spawn.
  engine::ComponentRegistry::Register<Pool>("Pool")
      .Field("prefab", &Pool::prefab)
      .Field("preLoad", &Pool::preLoad)
      .Field("limit", &Pool::limit)
      .Field("maxCount", &Pool::maxCount);
  engine::ComponentRegistry::Register<TipsPage>("TipsPage")
      .Field("okBtn", &TipsPage::okBtn)
      .Field("cancelBtn", &TipsPage::cancelBtn)
      .Field("titleText", &TipsPage::titleText)
      .Field("contentText", &TipsPage::contentText)
      .Field("okText", &TipsPage::okText)
      .Field("cancelText", &TipsPage::cancelText);
  RegisterWidgets();
}
