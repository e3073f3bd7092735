#pragma once

#include <string>
#include <vector>

#include "contentc/authored_tables.h"
#include "contentc/content_set.h"

namespace contentc {

// The merge key of two animals: the smaller id's digits, then the larger's.
std::string MergeKey(int first, int second);

// The checks that must hold before anything is written. Each throws
// ContentError naming the file and the row.
void ValidateAnimals(const AuthoredTables& tables);
void ValidateHeroes(const AuthoredTables& tables, const ContentSet& content,
                    const std::vector<std::string>& resourceSounds);
void ValidateStages(const AuthoredTables& tables);
// Every "Assets/..." path a template names is an asset of the same set, and
// every url lies in exactly one content bundle.
void ValidateReferences(const ContentSet& content);

}  // namespace contentc
