/*
 * Binds the component classes to the text names templates use. A field left out of the chain is
 * not registered here, and MouseClickSender registers none.
 */
#include "framework/sound_types.h"

#include "engine/component_registry.h"
#include "framework/always_ad_here.h"
#include "framework/click_sound.h"

void RegisterSoundTypes() {
  engine::ComponentRegistry::Register<AlwaysAdHere>("AlwaysAdHere")
      .Field("audioSource", &AlwaysAdHere::audioSource)
      .Field("musicSource", &AlwaysAdHere::musicSource)
      .Field("saveInterval", &AlwaysAdHere::saveInterval);
  engine::ComponentRegistry::Register<MouseClickSender>("MouseClickSender");
}
