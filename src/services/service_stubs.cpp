#include "services/service_stubs.h"

#include "engine/log.h"

void PayController::GetPayRewardItem(const std::string& /*id*/) { engine::Log::Info("内购恢复成功"); }
