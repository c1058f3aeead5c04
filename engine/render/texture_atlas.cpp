// Texture atlas: packing, named regions and the white region for solid colours.
#include "engine/render/texture_atlas.h"

#include "engine/render/painter.h"
#include "platform/log.h"

namespace Kestrune::Engine {

namespace {
constexpr int kPadding = 2;  // pixels around each region, so mipmapped filtering keeps neighbours out
// Free pixels are white with alpha 0, so filtering at the edge of a glyph or icon fades its own
// colour out instead of darkening it.
}  // namespace

TextureAtlas::TextureAtlas(int size) : image_(size, size, {255, 255, 255, 0}), packer_(size, size, kPadding) {
    if (auto place = packer_.Insert(4, 4)) {
        // The white region keeps a white border too, so sampling its centre never sees a neighbour.
        for (int y = place->y - kPadding; y < place->y + place->h + kPadding; ++y) {
            for (int x = place->x - kPadding; x < place->x + place->w + kPadding; ++x)
                image_.Set(x, y, {255, 255, 255, 255});
        }
        white_ = RegionOf(AtlasRect{place->x + 1, place->y + 1, 2, 2});
    }
}

AtlasRegion TextureAtlas::RegionOf(const AtlasRect& rect) const {
    const float s = static_cast<float>(image_.width());
    AtlasRegion region;
    region.rect = rect;
    region.uv = glm::vec4(rect.x / s, rect.y / s, (rect.x + rect.w) / s, (rect.y + rect.h) / s);
    return region;
}

std::optional<AtlasRegion> TextureAtlas::Allocate(int w, int h) {
    auto place = packer_.Insert(w, h);
    if (!place) return std::nullopt;
    ++version_;
    return RegionOf(*place);
}

AtlasRegion TextureAtlas::Add(std::string name, int w, int h, const std::function<void(Painter&)>& draw) {
    if (Has(name)) {
        Platform::Log::Error("atlas: an image named '{}' is already painted; give each image its own name",
                             name);
        return {};
    }
    auto region = Allocate(w, h);
    if (!region) {
        Platform::Log::Error(
            "atlas: no room for '{}' ({}x{} px) in the {} px atlas; make the image smaller or the atlas "
            "larger",
            name, w, h, image_.width());
        return {};
    }
    if (draw) {
        Painter painter(image_, region->rect);
        draw(painter);
    }
    regions_.emplace(std::move(name), *region);
    return *region;
}

AtlasRegion TextureAtlas::Find(std::string_view name) const {
    auto it = regions_.find(std::string(name));
    return it == regions_.end() ? AtlasRegion{} : it->second;
}

}  // namespace Kestrune::Engine
