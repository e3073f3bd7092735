#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.h"

// The outcome of a post: accepted and the reply text (resolved escapes), or
// not and whatever text arrived (empty when no attempt got an answer).
using RequestCallback = std::function<void(bool success, const std::string& responseText)>;
// Extra request headers, sent in this order.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A reply of the studio's web API.
struct PostResponse {
  std::string data;
  int32_t code = 0;  // 200: accepted
  std::string message;
};

// Posts JSON to the web API, trying again at once when an attempt fails.
class NetworkController {
 public:
  static inline int32_t defaultTimeout = 5;  // seconds, per attempt
  // Tries each post starts with; one request's failures never use up another's.
  static inline int32_t defaultTryCount = 2;

  // Starts Post and returns at once; completeCallback runs in a later frame.
  static void PostRequest(const std::string& Url, const std::string& postData, const HeaderList& head_datas,
                          RequestCallback completeCallback);
  static engine::Routine Post(std::string Url, std::string postData, HeaderList head_datas,
                              RequestCallback completeCallback);
  // Reads a reply body as it arrived. A body that is not a JSON object of
  // that shape gives an empty record, with a warning.
  static PostResponse CheckRequestData(const std::string& text);
  // A URL as the log may show it: without the endpoint, and with the
  // project id masked.
  static std::string LoggedUrl(const std::string& url);
};
