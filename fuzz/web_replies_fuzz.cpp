// Replies of the web API: every input is read as a post's reply, as a
// remote-configuration reply and as text whose escapes are resolved. None
// of them may throw; a refused configuration keeps the entries it had.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "fuzz_support.h"
#include "services/network_controller.h"
#include "services/on_line_config.h"
#include "services/text_unescape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  [[maybe_unused]] static engine::Engine* engine = [] {
    engine::Log::SetEchoToStderr(false);
    return new engine::Engine();
  }();
  static OnLineConfig* config = engine::GameObject::Create("config")->AddComponent<OnLineConfig>();
  const std::string text(fuzz::AsText(data, size));

  const PostResponse reply = NetworkController::CheckRequestData(text);
  fuzz::Require(reply.code == 0 || !text.empty(), "an empty reply gave a status");

  config->commonConfigDatas = {{"101_rate", "1"}};
  if (!config->AnalysisCommonConfig(text))
    fuzz::Require(
        config->commonConfigDatas.size() == 1 && config->commonConfigDatas[0].configKey == "101_rate",
        "a refused reply changed the entries");
  config->LoadServerConfig();

  const std::string resolved = UnescapeText(text);
  if (text.find('\\') == std::string::npos) fuzz::Require(resolved == text, "text without escapes changed");
  return 0;
}
