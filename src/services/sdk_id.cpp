#include "services/sdk_id.h"

namespace {
void Assign(const SdkIdentifiers& t) {
  SDKID::ProjectId = t.ProjectId, SDKID::BuglyId = t.BuglyId, SDKID::AfDevKey = t.AfDevKey;
  SDKID::AfAppId = t.AfAppId, SDKID::DBTId = t.DBTId, SDKID::TpAppId = t.TpAppId;
  SDKID::TpRewardVideoId = t.TpRewardVideoId, SDKID::TpInsertId = t.TpInsertId;
  SDKID::TpBannerId = t.TpBannerId, SDKID::TpSpId = t.TpSpId, SDKID::TpAdmobAppID = t.TpAdmobAppID;
}
}  // namespace

void SDKID::InitIDs() { Assign(SDKID_Android_Overseas::Table()); }

void SDKID::Clear() { Assign({}); }
