/*
 * Fills the component registry by calling each module's own registration in turn, with the
 * engine's types ahead of the game's.
 */
#include "app/game_types.h"

#include "app/game_launch.h"
#include "content/content_types.h"
#include "engine/component_registry.h"
#include "engine/engine_types.h"
#include "fight/role.h"
#include "framework/panel_types.h"
#include "framework/sound_types.h"
#include "merge/collect_item.h"
#include "merge/mix_item.h"
#include "services/service_types.h"

namespace {

// Only these two fields are registered for GameLaunch; the others keep their defaults until its
// own methods set them. The enum names are the spellings accepted for matchMode.
void RegisterAppTypes() {
  engine::ComponentRegistry::Register<GameLaunch>("GameLaunch")
      .Field("matchMode", &GameLaunch::matchMode,
             {{"Horizontal", MatchMode::Horizontal}, {"Vertical", MatchMode::Vertical}})
      .Field("unlockAllMix", &GameLaunch::unlockAllMix);
}

}  // namespace

void RegisterGameTypes() {
  engine::RegisterEngineTypes();
  RegisterAppTypes();
  RegisterPanelTypes();
  RegisterContentTypes();
  RegisterSoundTypes();
  RegisterServiceTypes();
  RegisterMergeTypes_choice();
  RegisterMergeTypes_collect();
  RegisterFightTypes();
}
