#pragma once

#include <filesystem>

#include "contentc/authored_tables.h"
#include "contentc/content_set.h"

namespace contentc {

// The hero models of "indata", one template per RoleData row at its
// `model` path, made from its line's template under assets/models/Hero/
// ("melee.json" for type 1, "ranged.json" for type 2), where "${ID}" in any
// text stands for the row's ID. A row with a `bulletRes` also gets, at that
// path, the bullet of "bullets.json" named by the path's last part,
// inactive. Throws ContentError naming the file and the row.
void AddHeroModels(const std::filesystem::path& assets, const AuthoredTables& tables, ContentSet& content);

}  // namespace contentc
