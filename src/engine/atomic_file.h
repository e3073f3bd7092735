#pragma once

#include <string>

namespace engine {

// Writes a sibling temporary file (<path>.tmp), syncs it and renames it over
// path, so a crash leaves either the old file or the new one. Creates the
// folder when needed. On failure returns false and says why in error.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Where damaged data from path is kept: <path>.corrupt-<local time>, with a
// counter added when a file of that name exists already.
std::string AsideName(const std::string& path);

// Moves a damaged file to its AsideName, never over an earlier one. Returns
// the new name, or an empty string when it could not be moved.
std::string MoveAside(const std::string& path);

}  // namespace engine
