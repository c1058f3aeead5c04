// Toast layout: text 3.5 % of the screen height (in two lines, then smaller, when it would be wider
// than the screen), bands stacked upwards from a fifth of the way up.
#include "player/toast_overlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/ui_draw_list.h"

namespace Kestrune::Player {

namespace {

// The toast's text in one line, or in two split at the space nearest the middle when one line
// would be wider than `room`.
std::vector<std::string> ToastLines(const std::string& text, float room, float pixels, Engine::Font* font) {
    if (font == nullptr || !font->loaded() || font->Measure(text, pixels).x <= room) return {text};
    size_t best = std::string::npos;
    for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
        const auto distance = [&](size_t at) {
            return at > text.size() / 2 ? at - text.size() / 2 : text.size() / 2 - at;
        };
        if (best == std::string::npos || distance(i) < distance(best)) best = i;
    }
    if (best == std::string::npos) return {text};
    return {text.substr(0, best), text.substr(best + 1)};
}

}  // namespace

void DrawToasts(const std::vector<Platform::ActiveToast>& toasts, Engine::UiDrawList& ui, glm::ivec2 screen,
                Engine::Font* font) {
    const glm::vec2 size(screen);
    const float basePixels = std::max(14.0f, size.y * 0.035f);
    const float gap = basePixels * 0.4f;
    const float room = size.x - 2.0f * gap - 2.0f * basePixels;  // the text's width inside its band
    float y = size.y * 0.2f;
    // Newest at the bottom: walk from the newest up.
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        const float alpha = std::clamp(static_cast<float>(it->remaining) / kToastFadeSeconds, 0.0f, 1.0f);
        const std::vector<std::string> lines = ToastLines(it->text, room, basePixels, font);
        float textWidth = size.x, pixels = basePixels;
        if (font != nullptr && font->loaded()) {
            textWidth = 0.0f;
            for (const std::string& line : lines)
                textWidth = std::max(textWidth, font->Measure(line, pixels).x);
            // Still too wide (a long word): the text shrinks to fit rather than leave the screen.
            if (textWidth > room) {
                pixels *= room / textWidth;
                textWidth = room;
            }
        }
        const float lineHeight = pixels * 1.3f;
        const float bandHeight = basePixels * 0.5f + lineHeight * static_cast<float>(lines.size());
        const float width = std::min(size.x - 2.0f * gap, textWidth + 2.0f * basePixels);
        ui.AddRect({{(size.x - width) * 0.5f, y}, {width, bandHeight}}, {0.08f, 0.08f, 0.10f, 0.85f * alpha});
        // Lines from the top of the band down (screen y grows upwards).
        for (size_t i = 0; i < lines.size(); ++i) {
            const float centre =
                y + bandHeight - basePixels * 0.25f - lineHeight * (static_cast<float>(i) + 0.5f);
            ui.AddText({size.x * 0.5f, centre}, lines[i], pixels, {1.0f, 1.0f, 1.0f, alpha});
        }
        y += bandHeight + gap;
    }
}

}  // namespace Kestrune::Player
