// Levels of detail for a crowd: a CrowdLod on the root of a unit made of many parts tells the
// frame builder that the parts below it are one figure, to be drawn by its size on screen:
//
//   level 0, near: every part as it is;
//   level 1, far: the major parts only (the small ones, such as hands, weapons' guards and
//     helmets' crests, fade out by dithering over a band of sizes, so they never pop), and no
//     health bar or label;
//   level 2, farthest: one camera-facing quad with the picture of the figure, rendered once per
//     kind and pose into the impostor atlas, the parts fading out and the picture fading in by
//     complementary dithering over a band of sizes.
//
// Far figures' health bars and labels merge into one count per side, drawn over the crowd.
// Registration: a CrowdLod marks the renderers below it (in place, also inactive ones) when it is
// enabled and unmarks them when it is disabled; a renderer added below it later is drawn as a
// plain renderer. It changes nothing of what the game sees: the parts stay where they are.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/render_registry.h"

namespace Kestrune::Engine {

class GameObject;

class CrowdLod : public Component {
public:
    float height = 2.0f;        // world units from the root up to the top of the figure, default 2
    int side = 0;               // the army it counts in (0 or 1)
    glm::vec4 sideColor{1.0f};  // the army's colour, for its count
    // Parts whose bounding radius is below this share of `height` are Minor; default 0.09.
    float minorShare = 0.09f;
    // true: `height` is measured from the parts whenever they are marked (the top of the highest
    // part that is not the bar); default true.
    bool measureHeight = true;

    // The kind the figure's picture is shared by ("units/human_player"); same kind, same parts.
    void SetKind(std::string_view kind);
    uint32_t kindId() const { return kindId_; }
    // The object whose subtree is the health bar and its label (Bar parts); set before enabling.
    Ref<GameObject> bar;

    // Marks the parts below it again (after `bar` or `minorShare` changed on an enabled figure).
    void MarkParts() {
        if (slot_.index >= 0) MarkParts(true);
    }

    void OnEnable() override;
    void OnDisable() override;
    RegistrySlot& registrySlot() { return slot_; }
    // Its place in the registry's list of crowds (-1: not registered).
    int32_t registryIndex() const { return slot_.index; }

    // The interned name of a kind id (1 and up; 0 is no kind).
    static uint32_t KindId(std::string_view kind);

    // Which of its parts are shown (a hash of their switches, in tree order): figures of one kind
    // with the same signature share their picture. Worked out again only after a part switched.
    uint32_t lookSignature() const;

private:
    friend void NoteCrowdPartSwitched(const CrowdLod* figure);
    void MarkParts(bool mark);

    mutable uint32_t look_ = 0;
    mutable bool lookStale_ = true;

    uint32_t kindId_ = 0;
    RegistrySlot slot_;
};

}  // namespace Kestrune::Engine
