#include "engine/application.h"

namespace engine {

Application::Application(std::string identifier, std::string version, std::string dataDir)
    : identifier_(std::move(identifier)), version_(std::move(version)), dataDir_(std::move(dataDir)) {}

std::string Application::PreferencesPath() const { return dataDir_ + "/preferences.json"; }

}  // namespace engine
