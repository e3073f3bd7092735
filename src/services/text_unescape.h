#pragma once

#include <string>

// Resolves backslash escapes the way a regular-expression unescape does:
// \uXXXX and \xXX become that character (UTF-8), \n \r \t \f \v \a \e their
// control characters, up to three octal digits their byte value, and any
// other escaped character itself. A backslash at the very end stays.
std::string UnescapeText(const std::string& text);
