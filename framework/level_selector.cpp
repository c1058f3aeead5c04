// The level list: its size from the level table and its scroll to the running level.
#include "framework/level_selector.h"

#include <algorithm>
#include <cmath>

#include "framework/level_manager.h"
#include "framework/profile.h"
#include "platform/log.h"

namespace Kestrune {

void LevelSelector::Start() {
    int count = 0;
    try {
        count = static_cast<int>(LevelManager::Levels().size());
    } catch (const LevelTableError& e) {
        Platform::Log::Error("[LevelSelector] the level list stays empty: {}", e.what());
    }
    Init(count);
    started_ = true;
    ShowCurrentLevel();  // OnEnable ran before Init the first time
}

void LevelSelector::OnEnable() {
    if (started_) ShowCurrentLevel();
}

void LevelSelector::ShowCurrentLevel() {
    if (!(_itemSize > 0.0f)) return;
    const int rowsInView = static_cast<int>(std::floor(_viewportSize / _itemSize));
    const int last = std::max(0, itemCount() - rowsInView);
    MoveTo(std::clamp(Profile::Level() - 1, 0, last));
}

}  // namespace Kestrune
