#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Facts about the running application and the platform calls around it.
class Application {
 public:
  // An empty dataDir means $XDG_DATA_HOME/<identifier>, or
  // ~/.local/share/<identifier> when XDG_DATA_HOME is unset, empty or relative.
  Application(std::string identifier, std::string version, std::string dataDir);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const std::string& Identifier() const { return identifier_; }
  const std::string& Version() const { return version_; }
  // The user data folder. Nothing creates it up front; whatever writes there
  // first creates it, so a run that saves nothing leaves no trace.
  const std::string& PersistentDataPath() const { return dataDir_; }
  std::string PreferencesPath() const;

  // The folder the content compiler wrote; empty until set at start-up.
  const std::string& ContentPath() const { return contentDir_; }
  void SetContentPath(std::string dir) { contentDir_ = std::move(dir); }
  // The application package's folder: the content folder.
  const std::string& DataPath() const { return contentDir_; }
  // The bundles shipped with the application, below the content folder.
  std::string StreamingAssetsPath() const { return contentDir_ + "/assets"; }

  // Starts the desktop's URL opener on url and does not wait for it. False,
  // with a warning, when the opener cannot be started; false for an empty url.
  // `onFailure` runs whenever the url does not open: at once when the opener
  // cannot be started, or in a later PollUrlOpeners when it ends with a
  // failure (no browser to open it).
  bool OpenURL(const std::string& url, std::function<void()> onFailure = {});
  // Hears how the openers started by OpenURL ended; run once a frame.
  void PollUrlOpeners();
  size_t RunningUrlOpeners() const { return openers_.size(); }
  // The opener's command; the url is appended as one more argument.
  void SetUrlOpener(std::vector<std::string> command) { urlOpener_ = std::move(command); }

  // The system clipboard, through SDL while its video runs; a headless run
  // keeps the text in memory.
  void SetClipboardText(const std::string& text);
  std::string ClipboardText() const;

  // A build with its debug tools: true unless compiled with NDEBUG; tests
  // may set it either way.
  bool IsDebugBuild() const { return debugBuild_; }
  void SetDebugBuild(bool on) { debugBuild_ = on; }

  // The machine's memory in megabytes; tests may set what it reports.
  int SystemMemorySize() const;
  void SetSystemMemorySize(int megabytes) { systemMemorySize_ = megabytes; }

  // "ChineseSimplified" for a Chinese locale, otherwise "English".
  static std::string SystemLanguage();

 private:
  std::string identifier_;
  std::string version_;
  std::string dataDir_;
  std::string contentDir_;
  std::vector<std::string> urlOpener_ = {"xdg-open"};
  int systemMemorySize_ = 0;  // 0: as SDL reports it
  std::string clipboard_;
#ifdef NDEBUG
  bool debugBuild_ = false;
#else
  bool debugBuild_ = true;
#endif
  struct RunningOpener {
    int status;  // reads how it ended
    std::function<void()> onFailure;
  };
  std::vector<RunningOpener> openers_;
};

}  // namespace engine
