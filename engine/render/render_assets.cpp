// Render assets: the atlas with its built-in images, and the font.
#include "engine/render/render_assets.h"

#include <algorithm>

#include "engine/render/painter.h"

namespace Kestrune::Engine {

RenderAssets::RenderAssets(World&) : atlas_(2048) {
    // A soft dot: full in the middle, fading to nothing at the edge.
    particle_ = atlas_.Add("Particle", 32, 32, [](Painter& p) {
        for (int i = 0; i < 8; ++i) {
            const float r = 16.0f - static_cast<float>(i) * 1.6f;
            p.FillCircle(16.0f, 16.0f, r,
                         {1.0f, 1.0f, 1.0f, std::min(1.0f, 0.16f + 0.11f * static_cast<float>(i))});
        }
    });
}

bool RenderAssets::LoadFont(const std::string& contentDir) {
    std::string path = contentDir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kFontFile;
    return font_.Load(path, atlas_);
}

}  // namespace Kestrune::Engine
