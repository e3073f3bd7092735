/*
 * Holds no state: each call asks the sound and panel singletons afresh.
 */
#include "app/main_entry.h"

#include "framework/panel_manager.h"
#include "framework/sound_manager.h"
#include "merge/main_panel.h"

void MainEntry::EnterMain() {
  SoundManager::Instance().PlayMusic(SoundId::BGM);
  PanelManager::Instance().OpenPanel<MainPanel>();
}
