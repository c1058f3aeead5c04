// The default material, made once.
#include "engine/render/material.h"

namespace Kestrune::Engine {

const MaterialPtr& DefaultMaterial() {
    static const MaterialPtr material = Material::Create("Default", {0.8f, 0.8f, 0.8f, 1.0f});
    return material;
}

}  // namespace Kestrune::Engine
