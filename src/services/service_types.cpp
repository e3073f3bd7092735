#include "services/service_types.h"

#include "engine/component_registry.h"
#include "services/halden_sdk.h"

void RegisterServiceTypes() {
  engine::ComponentRegistry::Register<HaldenSDK>("HaldenSDK")
      .Field("AppKey", &HaldenSDK::AppKey)
      .Field("VideoId", &HaldenSDK::VideoId)
      .Field("InsertID", &HaldenSDK::InsertID)
      .Field("LanguageID", &HaldenSDK::LanguageID)
      .Field("AndroidCallClassName", &HaldenSDK::AndroidCallClassName);
}
