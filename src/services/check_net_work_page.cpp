/*
 * Polls the connection on every Update and pops the page by name, unanimated.
 */
#include "services/check_net_work_page.h"

#include "framework/ui_manager.h"
#include "services/activity_bridge.h"

void CheckNetWorkPage::Update() {
  if (ActivityBridge::IsNetworkConnected()) UIManager::Instance().PopPage(GetPageName(), PageAnimation::None);
}
