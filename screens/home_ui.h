// The home screen: the level number and "Drag to start" over a touch field whose first drag starts
// the run, and level 1's tutorial pointer.
#pragma once

#include "engine/ref.h"
#include "engine/ui/pointer_target.h"
#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class Text;
class World;
}  // namespace Engine

// The home screen's touch field: the start of a drag on it is the run's start.
class TouchField : public Engine::PointerTarget {
public:
    bool handlesDrag() const override { return true; }
    void OnBeginDrag(const Engine::PointerEvent&) override;
};

class HomeUI : public Scene {
public:
    // The running level's coins, earned less lost: set by GlobalUI::UpdateMoney, paid into the
    // balance by the result screens.
    static inline int amountMoney = 0;

    Engine::Ref<Engine::Text> levelLabel;
    Engine::Ref<Engine::GameObject> startHint;
    Engine::Ref<Engine::GameObject> touchField;    // switched off once the run has started
    Engine::Ref<Engine::GameObject> tutorialHand;  // level 1's pointer from the hand to the army
    void Start() override;   // the level number; hands the tutorial pointer to the UiController
    void Update() override;  // the hint and the touch field go once the run has started
};

// Builds the home screen's canvas in the scene being loaded (registered by RegisterScreens).
void BuildHomeUI(Engine::World& world);

}  // namespace Kestrune
