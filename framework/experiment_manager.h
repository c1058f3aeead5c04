// ExperimentManager: assigns this installation to one of the experiment variants, remembers the
// assignment per application version in the preference store ("AB_" + version, e.g. AB_1.4,
// holding an index into Experiments()) and reports it as the analytics event key + "_" + variant
// (AB_1.4_Origin). A new version has a new key, so it draws and reports a new assignment.
//
// One lazily made instance per run (per Engine::World): made on the first Instance() or
// ActiveExperiment(). A tester may switch the variant for the rest of the run with ChangeTest.
//
// Services used: Preferences (required); SystemRandom for the draw (the operating system's source,
// so installations differ), or the game's Random when no SystemRandom is installed (tests that
// script the draw); AppInfo for the version (the build's version when none is installed);
// AnalyticsEvents for the event (the game's Analytics queues it until the service is ready; the
// event is skipped when none is installed).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/experiment_type.h"

namespace Kestrune {

class ExperimentManager {
public:
    static constexpr const char* kKeyPrefix = "AB_";

    // The variants on offer, in order: Origin, NewFeature.
    static const std::vector<ExperimentType>& Experiments();
    static ExperimentManager* Instance();
    static ExperimentType ActiveExperiment();
    // The preference-store key of this version: "AB_" + the application's version text.
    static std::string StorageKey();

    // Makes `experiment` the active variant for the rest of the run (the stored index is kept),
    // reloads the level table and asks the scene manager to reload the gameplay scene. A value
    // that is not one of Experiments() is refused with an error line.
    static void ChangeTest(ExperimentType experiment);

private:
    ExperimentManager();

    ExperimentType _activeExperiment = ExperimentType::Origin;
    static inline std::unique_ptr<ExperimentManager> _instance;
    static inline uint64_t run_ = 0;  // the run (world) the instance belongs to
};

}  // namespace Kestrune
