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
// A hero's row, its model (every node the fight reaches for; for a ranged
// hero the weapon, the bullet at bulletRes and a bulletPosition at the
// weapon) and its line's controller (the six triggers, "die" from every
// state, both attack events, an attack clip of 1 / attackFactor seconds).
void ValidateHeroes(const AuthoredTables& tables, const ContentSet& content,
                    const std::vector<std::string>& resourceSounds);
// Layouts, numbering, and a scenery template for every stage.
void ValidateStages(const AuthoredTables& tables, const ContentSet& content);
// Every "Assets/..." path a template names is an asset of the same set, and
// every url lies in exactly one content bundle.
void ValidateReferences(const ContentSet& content);

}  // namespace contentc
