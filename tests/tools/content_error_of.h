#pragma once

#include <string>

#include "contentc/content_error.h"

// The message of the ContentError that fn throws, or "" when it throws none.
template <class Fn>
std::string ContentErrorOf(Fn fn) {
  try {
    fn();
  } catch (const contentc::ContentError& e) {
    return e.what();
  }
  return "";
}
