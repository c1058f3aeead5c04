/*
 * Turns card kinds and avatar names into sprites that refer to a region by name, and builds the
 * dimming layer. An avatar is looked up in the atlas first, then matched to a card kind through
 * its CamelCase form.
 */
#include "screens/screen_parts.h"

#include <cctype>

#include "engine/render/render_assets.h"
#include "engine/world.h"

namespace Kestrune::ScreenParts {

namespace {

Engine::Sprite Region(std::string name) {
    return Engine::Sprite{std::move(name), {}, {0.0f, 0.0f, 1.0f, 1.0f}, {}};
}

// "archer_wood" -> "ArcherWood", "spider2099" -> "Spider2099".
std::string CamelCase(std::string_view snake) {
    std::string out;
    bool upper = true;
    for (const char c : snake) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

}  // namespace

Engine::Sprite CardSprite(CardType kind) {
    return Region("card/" + std::string(Name(kind)));
}

Engine::Sprite AvatarSprite(std::string_view avatar) {
    Engine::World* world = Engine::World::Current();
    Engine::RenderAssets* assets = world ? world->TryGet<Engine::RenderAssets>() : nullptr;
    // Without a current world or its render assets this step is skipped, and the name rule below
    // decides alone.
    if (assets != nullptr && assets->atlas().Has(std::string(avatar))) return Region(std::string(avatar));
    const size_t slash = avatar.rfind('/');
    // "card/archer_wood" leaves "archer_wood"; a name without a slash is taken whole.
    const std::string_view last = slash == std::string_view::npos ? avatar : avatar.substr(slash + 1);
    if (const std::optional<CardType> kind = CardTypeFromName(CamelCase(last))) return CardSprite(*kind);
    return {};
}

Engine::UiElement Dim(Engine::UiBuilder& parent, std::string name) {
    // The layer itself covers the canvas, so what is placed on it keeps to the screen; its shade
    // reaches beyond.
    Engine::UiElement dim = parent.Node(std::move(name)).Stretch();
    // A negative margin pushes the shade's edges outward instead of in.
    Engine::UiBuilder(dim.object()).Panel("Shade", {0.0f, 0.0f, 0.0f, 0.6f}).Stretch(-kDimOverhang);
    return dim;
}

}  // namespace Kestrune::ScreenParts
