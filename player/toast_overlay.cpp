// Toast layout: text 3.5 % of the screen height, bands stacked upwards from a fifth of the way up.
#include "player/toast_overlay.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/ui_draw_list.h"

namespace Kestrune::Player {

void DrawToasts(const std::vector<Platform::ActiveToast>& toasts, Engine::UiDrawList& ui, glm::ivec2 screen,
                Engine::Font* font) {
    const glm::vec2 size(screen);
    const float pixels = std::max(14.0f, size.y * 0.035f);
    const float bandHeight = pixels * 1.8f;
    const float gap = pixels * 0.4f;
    float y = size.y * 0.2f;
    // Newest at the bottom: walk from the newest up.
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        const float alpha = std::clamp(static_cast<float>(it->remaining) / kToastFadeSeconds, 0.0f, 1.0f);
        const float textWidth = font && font->loaded() ? font->Measure(it->text, pixels).x : size.x;
        const float width = std::min(size.x - 2.0f * gap, textWidth + 2.0f * pixels);
        ui.AddRect({{(size.x - width) * 0.5f, y}, {width, bandHeight}}, {0.08f, 0.08f, 0.10f, 0.85f * alpha});
        ui.AddText({size.x * 0.5f, y + bandHeight * 0.5f}, it->text, pixels, {1.0f, 1.0f, 1.0f, alpha});
        y += bandHeight + gap;
    }
}

}  // namespace Kestrune::Player
