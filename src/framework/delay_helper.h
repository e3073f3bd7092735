#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween.h"
#include "framework/singleton.h"

// The merge world's and the panel layer's timer, and the way out to a web
// address.
class DelayHelper : public Singleton<DelayHelper> {
 public:
  // Runs repeatAction after each of repeatCount loops of `interval` seconds
  // of scaled time (and once at once with invokeNow), and endAction after
  // the last loop; a count of -1 loops without end and runs endAction after
  // every loop. Kill the returned tween to cancel. It is linked to nothing:
  // a caller that belongs to an object links it (SetLink), so that nothing
  // runs once that object is gone.
  engine::Tween Repeat(bool invokeNow, int32_t repeatCount, float interval,
                       std::function<void()> repeatAction, std::function<void()> endAction);

  // Hands the address to the desktop's opener; `onFailure` runs, in this or
  // a later frame, when it does not open.
  void OpenUrl(const std::string& url, std::function<void()> onFailure = {});
  // As OpenUrl; where no browser opens, the player reads the address in a toast.
  static constexpr const char* kNoBrowserText = "无法打开网页，请访问：\n";
  void OpenUrlOrShowIt(const std::string& url);
  // The store page of this application; the argument is not used.
  void OpenStorePage(const std::string& unused = {});
};
