// Drawing of images and text labels into the draw list, and text wrapping.
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/render_assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace Kestrune::Engine {

// Turns images and labels into draw commands whose corners are already in screen pixels. Both Emit
// methods start from the laid-out rectangle, cut it into boxes and send each box through
// ScreenCorners, which applies the element's own transform first and the canvas mapping second,
// giving corners from bottom-left round to bottom-right, top-right and top-left. Text measuring
// and text drawing share Lines, so a label breaks the same way in both, at the current width of
// its RectTransform. The asset and interface lookups may find nothing, in which case picture sizes
// come out as zero and text widths are estimated.
std::array<glm::vec2, 4> ScreenCorners(const UiBounds& r, const UiLayout& layout, const CanvasScale& canvas) {
    const glm::vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    std::array<glm::vec2, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[i] = canvas.ToScreen(layout.toCanvas.Apply(local[i]));
    return out;
}

// ---------------------------------------------------------------- UiImage

void UiImage::SetNativeSize() {
    // The sprite's own size wins; the atlas region is asked only when either side of it is not
    // positive. If neither gives a size, the element keeps the one it has.
    glm::vec2 size = sprite.nativeSize;
    if ((size.x <= 0.0f || size.y <= 0.0f) && !sprite.name.empty()) {
        const World* world = World::Current();
        if (const RenderAssets* assets = world ? world->TryGet<RenderAssets>() : nullptr) {
            const AtlasRegion region = assets->image(sprite.name);
            if (region.valid()) size = {static_cast<float>(region.rect.w), static_cast<float>(region.rect.h)};
        }
    }
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetSize(size);
}

void UiImage::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

namespace {

// Pixel size of a sprite's picture: its native size, else its atlas region's.
glm::vec2 PictureSize(const Sprite& sprite) {
    if (sprite.nativeSize.x > 0.0f && sprite.nativeSize.y > 0.0f) return sprite.nativeSize;
    const World* world = World::Current();
    if (const RenderAssets* assets = world ? world->TryGet<RenderAssets>() : nullptr) {
        const AtlasRegion region = assets->image(sprite.name);
        if (region.valid()) return {static_cast<float>(region.rect.w), static_cast<float>(region.rect.h)};
    }
    // Zero means size unknown, which makes Emit draw one stretched quad instead of slices.
    return glm::vec2(0.0f);
}

}  // namespace

void UiImage::Emit(UiCommandList& out, const UiEmitContext& context) const {
    UiCommand cmd;
    cmd.kind = sprite.name.empty() ? UiCommandKind::Rect : UiCommandKind::Image;
    cmd.corners = ScreenCorners(context.layout.rect, context.layout, context.canvas);
    cmd.colour = drawnColour();
    cmd.sprite = sprite.name;
    cmd.uv = sprite.uv;
    cmd.filled = filled;
    cmd.fillMethod = fillMethod;
    // Clamped here too, so a fillAmount that did not go through SetFillAmount still draws within 0
    // to 1.
    cmd.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    cmd.fillOrigin = fillOrigin;
    cmd.fillClockwise = fillClockwise;
    const glm::vec2 picture = PictureSize(sprite);
    // Slicing divides by the picture size below, so an unknown size has to leave here with the
    // single quad.
    if (type != ImageType::Sliced || sprite.border == glm::vec4(0.0f) || picture.x <= 0.0f ||
        picture.y <= 0.0f) {
        out.commands.push_back(std::move(cmd));
        return;
    }
    // Nine slices: the borders keep their size in canvas units; when the element is smaller than
    // two borders, both shrink in proportion (a short bar keeps round ends, never overlapping ones).
    const UiBounds& r = context.layout.rect;
    const glm::vec4 b = sprite.border * borderScale;  // left, bottom, right, top
    // Example: borders of 20 and 40 on an element 30 wide give fx = 0.5, so they shrink to 10 and
    // 20 and the two inner cuts meet. The sum is also tested above zero to keep the division
    // valid.
    const float fx = b.x + b.z > r.width() && b.x + b.z > 0.0f ? r.width() / (b.x + b.z) : 1.0f;
    const float fy = b.y + b.w > r.height() && b.y + b.w > 0.0f ? r.height() / (b.y + b.w) : 1.0f;
    const float xs[4] = {r.min.x, r.min.x + b.x * fx, r.max.x - b.z * fx, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y * fy, r.max.y - b.w * fy, r.max.y};
    // Texture fractions of the same cuts (v from the top).
    const glm::vec4& s = sprite.uv;
    // The cuts use the unscaled border, because borderScale changes the size on screen and not the
    // part of the picture sampled. With uv 0 to 1, a picture 64 wide and borders of 16, they fall
    // at 0.25 and 0.75.
    const float us[4] = {s.x, s.x + (s.z - s.x) * sprite.border.x / picture.x,
                         s.z - (s.z - s.x) * sprite.border.z / picture.x, s.z};
    // Runs from s.w to s.y because ys climbs from the bottom edge while v grows downwards.
    const float vs[4] = {s.w, s.w - (s.w - s.y) * sprite.border.y / picture.y,
                         s.y + (s.w - s.y) * sprite.border.w / picture.y, s.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips strips with no area, such as a side without a border or a middle squeezed out
            // by shrunken borders.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            UiCommand part = cmd;
            // A partial fill would otherwise apply to each patch by itself, so sliced pieces are
            // drawn whole.
            part.filled = false;
            part.corners = ScreenCorners({{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}}, context.layout,
                                         context.canvas);
            part.uv = {us[col], vs[row + 1], us[col + 1], vs[row]};
            out.commands.push_back(std::move(part));
        }
    }
}

// ---------------------------------------------------------------- Text

namespace {

const UiSystem* CurrentUi() {
    const World* world = World::Current();
    return world ? world->TryGet<UiSystem>() : nullptr;
}

// Without a UiSystem the width is guessed as half the font size per byte: 10 bytes at size 40 give
// 200.
float Measure(const UiSystem* ui, std::string_view s, float fontSize) {
    return ui ? ui->MeasureText(s, fontSize) : 0.5f * fontSize * static_cast<float>(s.size());
}

}  // namespace

std::vector<std::string> Text::Lines() const {
    std::vector<std::string> lines;
    const UiSystem* ui = CurrentUi();
    const auto* rt = gameObject().GetComponent<RectTransform>();
    const float width = rt ? rt->size().x : 0.0f;
    size_t start = 0;
    // The <= lets an empty text yield one empty line, and a text ending in a newline yield a last
    // empty one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view para(text.data() + start, end - start);
        if (!wrap || width <= 0.0f || Measure(ui, para, fontSize) <= width) {
            lines.emplace_back(para);
        } else {
            // Greedy: as many words as fit, a word too long for the width alone on its line.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t j = para.find(' ', i);
                if (j == std::string_view::npos) j = para.size();
                const std::string_view word = para.substr(i, j - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // The test for an empty line lets an overlong word start a line without pushing a
                // blank one before it.
                if (!line.empty() && Measure(ui, candidate, fontSize) > width) {
                    lines.push_back(line);
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                // Steps over one space only, so a double space between words on the same line
                // survives as an empty word.
                i = j + 1;
            }
            lines.push_back(line);
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// Measures lines already wrapped to the current width, so the result changes with the element's
// size. Empty text still counts as one line high.
glm::vec2 Text::preferredSize() const {
    const UiSystem* ui = CurrentUi();
    const auto lines = Lines();
    float widest = 0.0f;
    for (const auto& l : lines)
        widest = std::max(widest, Measure(ui, l, fontSize));
    return {widest, static_cast<float>(lines.size()) * fontSize * lineSpacing};
}

void Text::Emit(UiCommandList& out, const UiEmitContext& context) const {
    if (text.empty()) return;
    const auto lines = Lines();
    const UiBounds& r = context.layout.rect;
    const float lineHeight = fontSize * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on the alignment values running row by row from upper left: 5 gives column 2 and row
    // 1, middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    // Top edge of the first line, with y pointing up. For a rectangle from 0 to 100 and a block 60
    // high it is 100, 80 or 60.
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + blockHeight * 0.5f : r.min.y + blockHeight;
    // Glyph sizes follow the element's scale (a popping popup's text grows with it).
    const float scaleOnScreen =
        std::sqrt(std::abs(glm::determinant(context.layout.toCanvas.m))) * context.canvas.scale;
    for (const auto& line : lines) {
        // Measured at the unscaled font size, since ScreenCorners scales the box; the command's
        // font size is scaled separately to match.
        const float w = context.ui.MeasureText(line, fontSize);
        const float left = column == 0 ? r.min.x : column == 1 ? r.center().x - w * 0.5f : r.max.x - w;
        UiCommand cmd;
        cmd.kind = UiCommandKind::Text;
        cmd.corners =
            ScreenCorners({{left, top - lineHeight}, {left + w, top}}, context.layout, context.canvas);
        cmd.colour = drawnColour();
        cmd.text = line;
        cmd.fontSize = fontSize * scaleOnScreen;
        cmd.outlineColour = outlineColour;
        cmd.outlineWidth = outlineWidth * scaleOnScreen;
        cmd.shadowColour = shadowColour;
        cmd.shadowOffset = shadowOffset * scaleOnScreen;  // a shadow falls down the screen, turned or not
        out.commands.push_back(std::move(cmd));
        top -= lineHeight;
    }
}

}  // namespace Kestrune::Engine
