// Text through FreeType: a font file loaded once, its glyphs rasterised into the texture atlas
// on first use, text measured and laid out as quads for the renderer (world labels, UI text).
// Sizes are in the caller's units: pixels for UI text, world units for labels. Digits are drawn
// at one width (tabular figures).
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"

namespace Kestrune::Engine {

class TextureAtlas;

enum class TextAlign { Left, Center, Right };

// UTF-8 to code points; a malformed sequence becomes U+FFFD (one per bad byte), never an error.
std::u32string DecodeUtf8(std::string_view text);

// One glyph to draw: corners in text units (y up) and its atlas texture coordinates.
struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 uv{0.0f};
};

class Font {
public:
    // Glyphs go into the atlas at this pixel height; smaller text samples them (mipmapped).
    static constexpr int kAtlasPixels = 48;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a TrueType/OpenType file and puts the printable ASCII glyphs into `atlas` (kept for later
    // glyphs). False, with an error line naming the file, when it cannot be read.
    bool Load(const std::string& path, TextureAtlas& atlas);
    bool loaded() const { return face_ != nullptr; }

    // Distance between two baselines for text of `size`.
    float LineHeight(float size) const { return lineHeight_ * size; }
    // Width of the widest line and height of all lines (LineHeight x lines); empty text is 0 x 0.
    glm::vec2 Measure(std::string_view utf8, float size);
    // Appends one quad per visible glyph. x = 0 is the left edge, the centre or the right edge of
    // every line (align); y = 0 is the vertical middle of the whole block; y grows up.
    void Layout(std::string_view utf8, float size, TextAlign align, std::vector<GlyphQuad>& out);

    // A glyph rasterised at exactly `pixels` (for the painter): coverage bytes, row 0 at the top.
    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // pixels from the pen to the bitmap's left edge, and up to its top row
        float advance = 0.0f;   // pixels
        std::vector<uint8_t> coverage;
    };
    bool Rasterise(char32_t codepoint, int pixels, Bitmap& out);
    // Ascender above the baseline, for text of `size`.
    float Ascender(float size) const { return ascender_ * size; }

private:
    struct Glyph {
        AtlasRegion region;                                           // invalid for blank glyphs (space)
        float left = 0, top = 0, width = 0, height = 0, advance = 0;  // in units of the text size
        unsigned index = 0;
    };
    const Glyph& GlyphFor(char32_t codepoint);
    float Kerning(unsigned left, unsigned right) const;
    // Digits are tabular: every digit takes the widest digit's advance and is never kerned, so a
    // counting number keeps its width.
    float Advance(char32_t codepoint, const Glyph& glyph);
    float KerningBefore(const std::u32string& text, size_t lineBegin, size_t i);
    template <class F>
    void ForEachLine(const std::u32string& text, F&& f);

    struct Library;
    std::unique_ptr<Library> library_;
    void* face_ = nullptr;  // FT_Face
    bool hasKerning_ = false;
    TextureAtlas* atlas_ = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float lineHeight_ = 1.2f, ascender_ = 0.9f, descender_ = -0.25f;  // in units of the text size
    bool warnedFull_ = false;
    float digitAdvance_ = -1.0f;  // in units of the text size; < 0: not yet known
};

}  // namespace Kestrune::Engine
