// The registry of live renderers: every render component adds itself when enabled and removes
// itself when disabled, so collecting a frame walks flat lists instead of the object tree (cheap
// for thousands of units). One per world: World::Get<RenderRegistry>().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/ui_draw_list.h"
#include "engine/safe_area.h"
#include "engine/subsystem.h"

namespace Kestrune::Engine {

class World;
class Camera;
class DirectionalLight;
class MeshRenderer;
class SpriteRenderer;
class WorldText;
class ParticleBurst;
class Trail;
class CrowdLod;

// A component's place in one registry list; a copy starts unregistered (Instantiate copies
// components, and the copy registers itself when enabled).
class RegistrySlot {
public:
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
    int32_t index = -1;
    World* world = nullptr;
};

// What a part of a crowd figure is to its levels of detail (engine/render/crowd_lod.h).
enum class CrowdRole : uint8_t {
    None,   // not a crowd part
    Major,  // kept at level 1 and in the picture
    Minor,  // small: fades out towards level 1, still in the picture
    Bar,    // the health bar and its label: level 0 only, never in the picture
};

class CrowdLod;

// A renderer's figure and role, set by the figure's CrowdLod; a copy starts unmarked (the copied
// figure's CrowdLod marks its own parts when it is enabled).
struct CrowdMark {
    CrowdMark() = default;
    CrowdMark(const CrowdMark&) {}
    CrowdMark& operator=(const CrowdMark&) { return *this; }
    const CrowdLod* owner = nullptr;
    CrowdRole role = CrowdRole::None;
};

// A part of the figure was switched on or off (armour put on, a weapon changed): the figure's
// picture is of another look (CrowdLod::lookSignature).
void NoteCrowdPartSwitched(const CrowdLod* figure);

class Material;

// What collecting a frame reads of every mesh renderer before it needs the renderer itself, kept
// beside the list (a battle has hundreds of thousands of parts, most of them not drawn this frame
// as parts: reading these 16 bytes instead of each renderer keeps the walk in cache).
struct MeshEntry {
    const CrowdLod* crowd = nullptr;  // the renderer's figure (CrowdMark::owner)
    const Material* material = nullptr;
};

class RenderRegistry : public Subsystem {
public:
    explicit RenderRegistry(World& world) : world_(world) {}

    // After LateUpdate: the enabled trails lay their points (Trail::SampleAll).
    void LateStep() override;

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<DirectionalLight*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    // By the same index as meshRenderers().
    const std::vector<MeshEntry>& meshEntries() const { return meshEntries_; }
    // A registered renderer's material or figure changed: its entry follows.
    static void Refresh(const MeshRenderer* renderer, const RegistrySlot& slot);
    const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }
    const std::vector<WorldText*>& texts() const { return texts_; }
    const std::vector<ParticleBurst*>& particles() const { return particles_; }
    const std::vector<Trail*>& trails() const { return trails_; }
    const std::vector<CrowdLod*>& crowds() const { return crowds_; }

    // The camera the frame is drawn with: the enabled camera of highest depth (first registered on a tie).
    Camera* mainCamera() const;

    // What the screen-space UI pass draws this frame; the renderer clears it after drawing.
    UiDrawList& ui() { return ui_; }
    // Pixels of the screen the last frame was drawn to (the player sets it before each frame).
    glm::ivec2 screenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
    // The part of that screen the game owns (engine/safe_area.h): the main camera's viewport lies
    // in it, the interface is laid out in it (UiSystem takes it from here each frame) and presses
    // outside it do not reach the game (the world's Input gets it at once). Whoever shows a view
    // over the game (the ad banner) sets it, and sets it back to none when the view goes.
    const SafeArea& safeArea() const { return safeArea_; }
    void SetSafeArea(SafeArea area);

    // Used by the components' OnEnable / OnDisable. Registering twice or removing an unregistered
    // component is harmless.
    template <class T>
    void Add(T* c, RegistrySlot& slot);
    template <class T>
    void Remove(T* c, RegistrySlot& slot);

    // Registers on the current world's registry (no world: nothing to draw, nothing done).
    template <class T>
    static void Enable(T* c, RegistrySlot& slot);
    template <class T>
    static void Disable(T* c, RegistrySlot& slot);

private:
    template <class T>
    std::vector<T*>& List();

    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<MeshEntry> meshEntries_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<WorldText*> texts_;
    std::vector<ParticleBurst*> particles_;
    std::vector<Trail*> trails_;
    std::vector<CrowdLod*> crowds_;
    World& world_;
    UiDrawList ui_;
    glm::ivec2 screenSize_{540, 960};
    SafeArea safeArea_;
};

}  // namespace Kestrune::Engine
