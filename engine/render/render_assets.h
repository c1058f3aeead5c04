// The world's pictures and font: one texture atlas (painted at start-up) and the text font whose
// glyphs live in it. World::Get<RenderAssets>(); the player loads the font from the content folder.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/font.h"
#include "engine/render/texture_atlas.h"
#include "engine/subsystem.h"

namespace Kestrune::Engine {

class World;

class RenderAssets : public Subsystem {
public:
    // The font file inside the content folder.
    static constexpr const char* kFontFile = "fonts/DejaVuSans.ttf";

    explicit RenderAssets(World&);

    TextureAtlas& atlas() { return atlas_; }
    Font& font() { return font_; }
    // Loads content/fonts/DejaVuSans.ttf from `contentDir`; false (and an error line) when missing.
    bool LoadFont(const std::string& contentDir);

    // A named atlas image (invalid when none was painted).
    AtlasRegion image(std::string_view name) const { return atlas_.Find(name); }
    // The soft round dot particles are drawn with.
    const AtlasRegion& particleImage() const { return particle_; }

private:
    TextureAtlas atlas_;
    Font font_;
    AtlasRegion particle_;
};

}  // namespace Kestrune::Engine
