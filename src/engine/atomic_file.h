#pragma once

#include <string>

namespace engine {

// Writes a sibling temporary file (<path>.tmp-<process>-<count>, a name of
// its own for every write), syncs it and renames it over path, so a crash
// leaves either the old file or the new one. Creates the folder when needed.
// On failure returns false and says why in error.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Removes the temporary files a killed writer of path left behind. Only safe
// while nothing else writes path, which the data folder's lock ensures.
void RemoveTemporaries(const std::string& path);

// Where damaged data from path is kept: <path>.corrupt-<local time>, with a
// counter added when a file of that name exists already.
std::string AsideName(const std::string& path);

// Moves a damaged file to its AsideName, never over an earlier one. Returns
// the new name, or an empty string when it could not be moved.
std::string MoveAside(const std::string& path);

// Copies a file whose contents turned out damaged to its AsideName, for a
// store that goes on using it. Returns the copy's name, or an empty string.
std::string CopyAside(const std::string& path);

}  // namespace engine
