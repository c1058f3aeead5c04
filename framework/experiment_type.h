// ExperimentType: the experiment variants an installation can be assigned to. Stored by value.
#pragma once

#include <cstdint>
#include <string>

namespace Kestrune {

enum class ExperimentType : int32_t { Origin = 0, NewFeature = 1 };

// The enumerator's name ("Origin", "NewFeature"); "ExperimentType(7)" for a value outside it.
std::string ExperimentName(ExperimentType experiment);

}  // namespace Kestrune
