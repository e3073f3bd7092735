#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

// Calls into the host that the game must outlive: what the host raises is
// logged, naming the operation, and the game goes on. True when the call
// went through.
bool TryHost(std::string_view operation, const std::function<void()>& call);

// The call's result, or the fallback's when the host raised.
template <class F, class G>
auto AskHost(std::string_view operation, F&& call, G&& fallback) {
  std::optional<decltype(call())> result;
  if (TryHost(operation, [&] { result = std::forward<F>(call)(); })) return std::move(*result);
  return decltype(call())(std::forward<G>(fallback)());
}
