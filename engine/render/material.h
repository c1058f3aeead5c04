// Materials: how a surface is drawn. A material is shared by every renderer that uses it (so
// thousands of units batch into one draw), swapped on a renderer at run time, and changed in place
// when every user should change (a renderer's own colour is MeshRenderer::SetColor instead).
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/render/image.h"

namespace Kestrune::Engine {

enum class BlendMode { Opaque, Transparent };

struct Material {
    std::string name;
    glm::vec4 color{1.0f};  // multiplies the texture; alpha matters for Transparent only
    AtlasRegion texture;    // optional: a region of the atlas mapped over the mesh's uv; invalid = none
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;  // false: drawn in its plain colour, no light (sky, glow, markers)

    bool transparent() const { return blend == BlendMode::Transparent; }

    static std::shared_ptr<Material> Create(std::string name, const glm::vec4& color,
                                            BlendMode blend = BlendMode::Opaque) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->blend = blend;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

// The material renderers get when none is given: opaque light grey.
const MaterialPtr& DefaultMaterial();

}  // namespace Kestrune::Engine
