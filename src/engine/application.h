#pragma once

#include <string>

namespace engine {

// Facts about the running application and the platform calls around it.
class Application {
 public:
  Application(std::string identifier, std::string version, std::string dataDir);

  const std::string& Identifier() const { return identifier_; }
  const std::string& Version() const { return version_; }
  // The user data folder; created on first use.
  const std::string& PersistentDataPath() const { return dataDir_; }
  std::string PreferencesPath() const;

 private:
  std::string identifier_;
  std::string version_;
  std::string dataDir_;
};

}  // namespace engine
