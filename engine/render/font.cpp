// FreeType font: glyph rasterising into the atlas, measurement and layout of UTF-8 text.
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/render/texture_atlas.h"
#include "platform/log.h"

namespace Kestrune::Engine {

// Each pass consumes at least one byte and emits one code point, so the byte count reserved is
// always enough.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The whole sequence must fit: a three-byte lead at i = 0 in a two-byte text gives 2 < 2,
        // so it is malformed and the loop never reads past the end.
        bool ok = i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then
            // 0x20AC, the euro sign.
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 minimum for two bytes, so it is refused.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // Only the lead byte is skipped, so decoding picks up again at the next valid character:
        // E2 82 41 gives U+FFFD twice, then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

struct Font::Library {
    FT_Library ft = nullptr;
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

Font::Font() : library_(std::make_unique<Library>()) {}

// The destructor's body runs before the members are destroyed, so the face is released while its
// library is still alive; FreeType needs that order.
Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool Font::Load(const std::string& path, TextureAtlas& atlas) {
    if (!library_->ft && FT_Init_FreeType(&library_->ft) != 0) {
        Platform::Log::Error("font: FreeType did not start; text will not be drawn");
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_->ft, path.c_str(), 0, &face) != 0) {
        Platform::Log::Error(
            "font: cannot read '{}'; check --content points at the content folder with fonts/", path);
        return false;
    }
    // The old face is released only once the new one has opened, so a failed load leaves the
    // current font in use.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    face_ = face;
    // The cached glyphs hold indices and shapes of the old face. Clearing them also ends every
    // reference GlyphFor has returned.
    glyphs_.clear();
    atlas_ = &atlas;
    FT_Set_Pixel_Sizes(face, 0, kAtlasPixels);
    hasKerning_ = FT_HAS_KERNING(face);
    const float px = static_cast<float>(kAtlasPixels);
    // FreeType gives these in 1/64 pixel at the size just set. Dividing by 64 and by the pixel
    // size makes them shares of the text size: a height of 3584 is 56 pixels, or about 1.167 at
    // 48.
    ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f / px;
    descender_ = static_cast<float>(face->size->metrics.descender) / 64.0f / px;
    lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f / px;
    for (char32_t c = 32; c < 127; ++c)
        GlyphFor(c);
    return true;
}

// Returns the cached glyph or makes it. The reference stays valid while other glyphs are added,
// since an unordered_map does not move its elements when it grows; Measure and Layout rely on
// this, as Advance may add digits while they hold one.
const Font::Glyph& Font::GlyphFor(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    auto face = static_cast<FT_Face>(face_);
    if (face != nullptr) {
        FT_Set_Pixel_Sizes(face, 0, kAtlasPixels);
        glyph.index = FT_Get_Char_Index(face, codepoint);
        if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            const float px = static_cast<float>(kAtlasPixels);
            glyph.advance = static_cast<float>(slot->advance.x) / 64.0f / px;
            glyph.left = static_cast<float>(slot->bitmap_left) / px;
            glyph.top = static_cast<float>(slot->bitmap_top) / px;
            glyph.width = static_cast<float>(bm.width) / px;
            glyph.height = static_cast<float>(bm.rows) / px;
            // A space has no bitmap, so it takes no atlas room and keeps its region invalid, but
            // its advance is already set.
            if (bm.width > 0 && bm.rows > 0 && atlas_ != nullptr) {
                if (auto region = atlas_->Allocate(static_cast<int>(bm.width), static_cast<int>(bm.rows))) {
                    glyph.region = *region;
                    Image& img = atlas_->image();
                    for (unsigned y = 0; y < bm.rows; ++y) {
                        // Rows are `pitch` bytes apart, which can differ from the width and can be
                        // negative; the cast to long keeps the product signed.
                        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
                        for (unsigned x = 0; x < bm.width; ++x) {
                            // The coverage goes into the last channel over plain white.
                            img.Set(region->rect.x + static_cast<int>(x),
                                    region->rect.y + static_cast<int>(y), {255, 255, 255, row[x]});
                        }
                    }
                } else if (!warnedFull_) {
                    warnedFull_ = true;
                    Platform::Log::Error(
                        "font: the atlas is full, some glyphs will be blank; make the atlas larger");
                }
            }
        }
    }
    // Failures are cached as well, so a glyph that found no room stays blank and is not tried
    // again until the next Load.
    return glyphs_.emplace(codepoint, glyph).first->second;
}

// Index 0 is FreeType's missing glyph and is not kerned. The result is scaled to the face's
// current pixel size, so that must be kAtlasPixels here. Before a font is loaded `hasKerning_` is
// false, so a null face is not used.
float Font::Kerning(unsigned left, unsigned right) const {
    if (!hasKerning_ || left == 0 || right == 0) return 0.0f;
    FT_Vector k{};
    FT_Get_Kerning(static_cast<FT_Face>(face_), left, right, FT_KERNING_DEFAULT, &k);
    return static_cast<float>(k.x) / 64.0f / static_cast<float>(kAtlasPixels);
}

namespace {
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
}  // namespace

float Font::Advance(char32_t codepoint, const Glyph& glyph) {
    if (!IsDigit(codepoint)) return glyph.advance;
    // Worked out at the first digit met: if '1' advances 0.4 and the widest digit 0.55, both take
    // 0.55.
    if (digitAdvance_ < 0.0f) {
        digitAdvance_ = 0.0f;
        for (char32_t d = U'0'; d <= U'9'; ++d)
            digitAdvance_ = std::max(digitAdvance_, GlyphFor(d).advance);
    }
    return digitAdvance_;
}

float Font::KerningBefore(const std::u32string& text, size_t lineBegin, size_t i) {
    // The line start is tested first, which keeps text[i - 1] from being read at i = 0 and stops
    // kerning across a line break.
    if (i == lineBegin || IsDigit(text[i]) || IsDigit(text[i - 1])) return 0.0f;
    return Kerning(GlyphFor(text[i - 1]).index, GlyphFor(text[i]).index);
}

// f(begin, end) for each line of the text (split at '\n').
template <class F>
void Font::ForEachLine(const std::u32string& text, F&& f) {
    size_t start = 0;
    // The loop runs one step past the last character to emit the final line: "a\n" gives (0, 1)
    // and an empty line (2, 2), which still counts in the height.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            f(start, i);
            start = i + 1;
        }
    }
}

glm::vec2 Font::Measure(std::string_view utf8, float size) {
    if (utf8.empty()) return {0.0f, 0.0f};
    const std::u32string text = DecodeUtf8(utf8);
    float widest = 0.0f;
    int lines = 0;
    ForEachLine(text, [&](size_t begin, size_t end) {
        float pen = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            const Glyph& g = GlyphFor(text[i]);
            // Layout adds up its widths the same way; the two must stay alike, or measured text
            // will not match drawn text.
            pen += KerningBefore(text, begin, i) + Advance(text[i], g);
        }
        widest = std::max(widest, pen);
        ++lines;
    });
    return {widest * size, static_cast<float>(lines) * lineHeight_ * size};
}

void Font::Layout(std::string_view utf8, float size, TextAlign align, std::vector<GlyphQuad>& out) {
    if (utf8.empty()) return;
    const std::u32string text = DecodeUtf8(utf8);
    int lines = 0;
    ForEachLine(text, [&](size_t, size_t) { ++lines; });
    // The block's middle at y = 0: the first baseline sits an ascender below the top edge.
    float baseline = static_cast<float>(lines) * lineHeight_ * 0.5f - ascender_ -
                     (lineHeight_ - (ascender_ - descender_)) * 0.5f;
    // For two lines with line height 1.2, ascender 0.9 and descender -0.25 the first baseline is
    // 1.2 - 0.9 - 0.025 = 0.275 and the second -0.925, so the text spans 1.175 to -1.175.
    ForEachLine(text, [&](size_t begin, size_t end) {
        float width = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            const Glyph& g = GlyphFor(text[i]);
            width += KerningBefore(text, begin, i) + Advance(text[i], g);
        }
        // The width has to be known before the first quad is placed, hence two passes over the
        // line.
        float pen = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -width * 0.5f : -width;
        for (size_t i = begin; i < end; ++i) {
            const Glyph& g = GlyphFor(text[i]);
            pen += KerningBefore(text, begin, i);
            const float advance = Advance(text[i], g);
            // A digit advancing 0.35 in a 0.55 cell moves right by 0.1; for other characters this
            // is zero.
            const float centring =
                (advance - g.advance) * 0.5f;  // a narrow digit sits in the middle of its cell
            if (g.region.valid()) {
                GlyphQuad q;
                // `top` is measured up from the baseline, so a letter with a tail gets a `min`
                // below it. Scaling by `size` comes last, as everything before is in units of the
                // text size.
                q.min = glm::vec2(pen + centring + g.left, baseline + g.top - g.height) * size;
                q.max = glm::vec2(pen + centring + g.left + g.width, baseline + g.top) * size;
                q.uv = g.region.uv;
                out.push_back(q);
            }
            pen += advance;
        }
        baseline -= lineHeight_;
    });
}

// Works past the glyph cache and the atlas, and its measures are in pixels, not shares of the
// size. When it returns false, `out` is left as it was.
bool Font::Rasterise(char32_t codepoint, int pixels, Bitmap& out) {
    auto face = static_cast<FT_Face>(face_);
    if (face == nullptr || pixels <= 0) return false;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    const bool ok = FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0;
    if (ok) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.advance = static_cast<float>(slot->advance.x) / 64.0f;
        // Rows are packed without the padding `pitch` may hold; a blank glyph gives an empty
        // buffer and still succeeds.
        out.coverage.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
        }
    }
    // The face is shared with Kerning, which reads at whatever size is set, so the atlas size is
    // put back even when the glyph failed to load.
    FT_Set_Pixel_Sizes(face, 0, kAtlasPixels);
    return ok;
}

}  // namespace Kestrune::Engine
