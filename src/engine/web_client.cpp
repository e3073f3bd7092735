/*
 * Runs HTTP requests over libcurl without blocking the caller. Send turns a WebRequest into a
 * Transfer and adds it to the multi handle; each Pump moves the transfers on and passes the
 * finished ones to Complete, which detaches the handle and calls Finish. The Transfer shares
 * ownership of the request, because libcurl's write callback appends the reply straight to its
 * text buffer.
 */
#include "engine/web_client.h"

#include <algorithm>
#include <stdexcept>

#include <curl/curl.h>

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = std::make_shared<WebRequest>();
  request->url = std::move(url);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
  auto request = Get(std::move(url));
  request->method = "POST";
  request->uploadBody = std::move(body);
  return request;
}

void WebRequest::OnCompleted(std::function<void()> action) {
  if (done_)
    action();
  else
    completed_.push_back(std::move(action));
}

void WebRequest::Finish(int64_t code, std::string error) {
  // A transfer that breaks after the status line still reports 0, so a code and an error never
  // come together.
  responseCode_ = error.empty() ? code : 0;
  error_ = std::move(error);
  done_ = true;
  // The list is taken out first and done_ is already set, so an action that calls OnCompleted
  // again runs its new action at once instead of changing the list under the loop.
  for (auto& action : std::exchange(completed_, {})) action();
}

struct WebClient::Transfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // libcurl does not copy the header list, so the handle that points to it goes first.
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

// A return value short of the byte count would make libcurl fail the transfer.
size_t AppendReply(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

void InitCurlOnce() {
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) throw std::runtime_error("libcurl did not start");
}

}  // namespace

WebClient::WebClient() {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

WebClient::~WebClient() {
  // Unfinished requests are dropped: nobody is left to hear of them.
  for (auto& t : transfers_) curl_multi_remove_handle(multi_, t->easy);
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

void WebClient::Send(std::shared_ptr<WebRequest> request) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  WebRequest& r = *t->request;
  t->easy = curl_easy_init();
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // The buffer lives in the heap-held Transfer, so its address stays valid when transfers_ grows.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, AppendReply);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &r.text_);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, long(std::max(0, r.timeoutSeconds)));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // The system's store (the compiled-in folder) stays trusted beside this file.
  if (!extraCaFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, extraCaFile_.c_str());
  if (r.method == "POST") {
    // The size must come before the copy: without it libcurl would stop copying at the first zero
    // byte.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, long(r.uploadBody.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.uploadBody.c_str());
  } else if (r.method != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }
  for (const auto& [name, value] : r.headers)
    t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
  // A small body goes at once instead of waiting for "100 Continue".
  t->headers = curl_slist_append(t->headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(multi_, e);
  transfers_.push_back(std::move(t));
}

void WebClient::Pump() {
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  // Complete removes the handle, after which the message is no longer valid, so its fields are
  // passed by value.
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
    if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
}

void WebClient::Complete(void* easy, int result) {
  auto it =
      std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->easy == easy; });
  if (it == transfers_.end()) return;
  std::unique_ptr<Transfer> t = std::move(*it);
  transfers_.erase(it);
  curl_multi_remove_handle(multi_, t->easy);
  long code = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
  std::string error;
  if (result != CURLE_OK) error = t->errorText[0] ? t->errorText : curl_easy_strerror(CURLcode(result));
  // The completion may send new requests; this transfer is already gone.
  t->request->Finish(code, std::move(error));
}

}  // namespace engine
