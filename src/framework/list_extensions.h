/*
 * Shuffles by drawing a random remaining item, moving it to the result and erasing it from the
 * source until none is left.
 */
#pragma once

#include <chrono>
#include <cstddef>
#include <random>
#include <vector>

struct ListExtensions {
  // The items in a random order; `list` is left empty.
  template <class T>
  static std::vector<T> Shuffle(std::vector<T>& list) {
    std::mt19937_64 random(
        static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::vector<T> shuffled;
    shuffled.reserve(list.size());
    while (!list.empty()) {
      // Both bounds are inclusive; the loop condition keeps size() - 1 from wrapping below zero.
      std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
      const auto at = list.begin() + static_cast<std::ptrdiff_t>(pick(random));
      shuffled.push_back(std::move(*at));
      // Closes the gap left by the moved-from item so it cannot be drawn again; this makes the
      // shuffle quadratic in the list's length.
      list.erase(at);
    }
    return shuffled;
  }
};
