#pragma once

#include <ostream>
#include <string>

namespace contentc {

// The dump subcommands. Each prints JSON to out and throws ContentError (or
// the parser's own error) for a file it cannot read, naming the file and the
// offset or key.
void DumpBundle(const std::string& file, const std::string& asset, std::ostream& out);
void DumpTable(const std::string& rowType, const std::string& file, std::ostream& out);
void DumpManifest(const std::string& dir, std::ostream& out);
void DumpSave(const std::string& file, std::ostream& out);

}  // namespace contentc
