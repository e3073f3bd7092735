#include "services/sdk_manager.h"

#include "services/sdk_id.h"

void SDKManager::InitSDKID() { SDKID::InitIDs(); }
