// A synthesised sound: mono float samples in -1..1 at a fixed sample rate, known by its name.
#pragma once

#include <string>
#include <vector>

namespace Kestrune::Platform {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;  // samples per second
    std::vector<float> samples;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace Kestrune::Platform
