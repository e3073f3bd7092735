#include "services/network_controller.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/web_client.h"
#include "services/sdk_id.h"
#include "services/text_unescape.h"
#include "services/web_request_extensions.h"

void NetworkController::PostRequest(const std::string& Url, const std::string& postData,
                                    const HeaderList& head_datas, RequestCallback completeCallback) {
  engine::Engine::Get().Routines().Start(Post(Url, postData, head_datas, std::move(completeCallback)));
}

engine::Routine NetworkController::Post(std::string Url, std::string postData, HeaderList head_datas,
                                        RequestCallback completeCallback) {
  std::string raw;
  bool success = false;
  for (int32_t tries = defaultTryCount; tries > 0; --tries) {
    auto request = engine::WebRequest::Post(Url, postData);
    request->timeoutSeconds = defaultTimeout;
    request->headers.emplace_back("Content-Type", "application/json;charset=utf-8");
    request->headers.insert(request->headers.end(), head_datas.begin(), head_datas.end());
    engine::Engine::Get().Web().Send(request);
    co_await WebRequestExtensions::GetAwaiter(request);
    if (request->responseCode() == 200) {
      raw = request->text();
      success = true;
      break;
    }
    engine::Log::Error("post request error,result:" + std::to_string(request->responseCode()));
  }
  // The reply is read as it arrived: resolving its escapes first would break
  // a body holding an escaped quote or backslash.
  const bool accepted = CheckRequestData(raw).code == 200;
  const std::string text = UnescapeText(raw);
  if (!success || !accepted) engine::Log::Error("post error,url:" + LoggedUrl(Url) + ",res:" + text);
  completeCallback(success && accepted, text);
}

PostResponse NetworkController::CheckRequestData(const std::string& text) {
  PostResponse reply;
  if (text.empty()) return reply;
  try {
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::invalid_argument("the reply is not a JSON object");
    if (auto it = json.find("data"); it != json.end() && !it->is_null()) reply.data = it->get<std::string>();
    if (auto it = json.find("code"); it != json.end()) {
      // A number beyond 32 bits cannot be converted: damage, not a code.
      const double code = it->get<double>();
      if (!(code >= INT32_MIN && code <= INT32_MAX))
        throw std::out_of_range("the reply's code is not a 32-bit number");
      reply.code = it->get<int32_t>();
    }
    if (auto it = json.find("message"); it != json.end() && !it->is_null())
      reply.message = it->get<std::string>();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("JsonMapper error: ") + e.what());
    return {};
  }
  return reply;
}

std::string NetworkController::LoggedUrl(const std::string& url) {
  std::string shown = url;
  if (size_t scheme = shown.find("://"); scheme != std::string::npos) {
    const size_t path = shown.find('/', scheme + 3);
    shown = path == std::string::npos ? std::string() : shown.substr(path);
  }
  if (!SDKID::ProjectId.empty())
    for (size_t at = shown.find(SDKID::ProjectId); at != std::string::npos;
         at = shown.find(SDKID::ProjectId, at))
      shown.replace(at, SDKID::ProjectId.size(), "***");
  return shown;
}
