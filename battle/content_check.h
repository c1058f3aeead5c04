// The content check: reads a content folder as the game would and reports every problem as one
// line (file, place, what was expected) — the tuning record, the level table and every level it
// names, every unit, item, castle, king and effect file, and every cross-reference between them
// (templates named by the tuning record and by the levels must exist and be of the named kind and side).
#pragma once

#include <string>
#include <vector>

namespace Kestrune {

// Every error found in the content folder `dir`, in a stable order; empty when the content is sound.
std::vector<std::string> CheckContent(const std::string& dir);

}  // namespace Kestrune
