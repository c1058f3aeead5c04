// The texture atlas: one RGBA8 image that holds every picture the renderer draws from (icons,
// card faces, sprites and the glyphs of the font), painted by code at start-up. Named regions are
// looked up by name; the renderer re-uploads the image when version() changes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/atlas_packer.h"
#include "engine/render/image.h"

namespace Kestrune::Engine {

class Painter;

class TextureAtlas {
public:
    // size: pixels of each side, default 2048
    explicit TextureAtlas(int size = 2048);

    // Paints a w x h image named `name` with `draw` (a painter clipped to that place). Returns its
    // region; an invalid one, with an error line, when the atlas is full or the name is taken.
    AtlasRegion Add(std::string name, int w, int h, const std::function<void(Painter&)>& draw);
    // The named region, or an invalid one when there is none.
    AtlasRegion Find(std::string_view name) const;
    bool Has(std::string_view name) const { return regions_.count(std::string(name)) != 0; }
    // A free place of w x h pixels to be written directly (glyphs), or nullopt when full.
    std::optional<AtlasRegion> Allocate(int w, int h);

    // A small opaque white region: solid colours use it so they share the one texture.
    const AtlasRegion& white() const { return white_; }
    AtlasRegion RegionOf(const AtlasRect& rect) const;

    const Image& image() const { return image_; }
    Image& image() { return image_; }
    int size() const { return image_.width(); }
    // Increases whenever pixels change (Add, Allocate or MarkChanged after writing).
    uint32_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    const AtlasPacker& packer() const { return packer_; }

private:
    Image image_;
    AtlasPacker packer_;
    std::unordered_map<std::string, AtlasRegion> regions_;
    AtlasRegion white_;
    uint32_t version_ = 1;
};

}  // namespace Kestrune::Engine
