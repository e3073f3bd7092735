#pragma once

#include <string>

#include "services/build_settings.h"

// The three kinds of build's identifier tables; the values are build settings.
struct SDKID_Android_Overseas {
  static const SdkIdentifiers& Table() { return BuildSettings::Get().androidOverseas; }
};
struct SDKID_IOS_Overseas {
  static const SdkIdentifiers& Table() { return BuildSettings::Get().iosOverseas; }
};
struct SDKID_IOS_Chinese {
  static const SdkIdentifiers& Table() { return BuildSettings::Get().iosChinese; }
};

// The identifiers in use: empty until InitIDs copies this build's table.
class SDKID {
 public:
  static inline std::string ProjectId, BuglyId, AfDevKey, AfAppId, DBTId, TpAppId, TpRewardVideoId,
      TpInsertId, TpBannerId, TpSpId, TpAdmobAppID;

  static void InitIDs();
  // Every field empty again.
  static void Clear();
};
