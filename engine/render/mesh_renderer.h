// Renderers of the scene: a primitive mesh with a material, a sprite (an atlas image on a world-space
// quad) and world-space text (health labels, captions). Each registers with the world's
// RenderRegistry while enabled; copies (Instantiate) register on their own.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/component.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_registry.h"

namespace Kestrune::Engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveMesh m, MaterialPtr mat = nullptr) : mesh(m) {
        SetMaterial(std::move(mat));
    }

    PrimitiveMesh mesh = PrimitiveMesh::Cube;

private:
    // Read by every frame's collect with the mesh and the material: declared beside them.
    CrowdMark crowd_;

public:
    // The shared material (never null: DefaultMaterial() when none was given).
    const MaterialPtr& material() const { return material_; }
    // Swaps the material (null: the default one). Other renderers are not affected.
    void SetMaterial(MaterialPtr material) {
        material_ = material ? std::move(material) : DefaultMaterial();
        if (slot_.index >= 0) RenderRegistry::Refresh(this, slot_);
    }
    // This renderer's own colour, multiplied with the material's (white, default, leaves it as it is).
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }

    void OnEnable() override {
        RenderRegistry::Enable(this, slot_);
        if (crowd_.owner != nullptr) NoteCrowdPartSwitched(crowd_.owner);
    }
    void OnDisable() override {
        RenderRegistry::Disable(this, slot_);
        if (crowd_.owner != nullptr) NoteCrowdPartSwitched(crowd_.owner);
    }
    RegistrySlot& registrySlot() { return slot_; }
    // The crowd figure this renderer is a part of (null: drawn on its own) and its role there;
    // set by the figure's CrowdLod (engine/render/crowd_lod.h).
    const CrowdLod* crowd() const { return crowd_.owner; }
    CrowdRole crowdRole() const { return crowd_.role; }
    // Listed by the registry (enabled in an active object).
    bool registered() const { return slot_.index >= 0; }

private:
    friend class CrowdLod;
    MaterialPtr material_ = DefaultMaterial();
    glm::vec4 color_{1.0f};
    RegistrySlot slot_;
};

// An atlas image on a quad in the object's XY plane (its +Z facing away from the viewer), drawn in
// the transparent pass ordered by sortingOrder, then far to near.
class SpriteRenderer : public Component {
public:
    AtlasRegion image;  // invalid: a plain rectangle of `color`
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};   // world units before the object's scale
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 of the size, the point at the object's position
    int sortingOrder = 0;         // higher draws later (on top)
    bool faceCamera = false;      // true: turned to face the camera every frame (billboard)

    void OnEnable() override { RenderRegistry::Enable(this, slot_); }
    void OnDisable() override { RenderRegistry::Disable(this, slot_); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    RegistrySlot slot_;
};

// Text in the world (health labels, captions), laid out with the world's font.
class WorldText : public Component {
public:
    std::string text;  // UTF-8; '\n' starts a new line
    glm::vec4 color{1.0f};
    float size = 0.5f;  // world units: the height of one line's em, default 0.5
    TextAlign align = TextAlign::Center;
    int sortingOrder = 0;
    bool faceCamera = true;  // true: always turned to the camera, so labels stay readable
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};  // a soft shadow under the glyphs; alpha 0 for none
    // On screen the em stays between these heights, pixels of a 1920-high screen (scaled with the
    // screen's height; 0: no limit), whatever the camera's distance.
    glm::vec2 screenPixels{0.0f, 0.0f};
    float maxWidth = 0.0f;  // world units: a wider text is drawn smaller to fit (0: no limit)
    bool givesWay = false;  // not drawn where it would cover a nearer label (see LabelLayout)

    void OnEnable() override { RenderRegistry::Enable(this, slot_); }
    void OnDisable() override { RenderRegistry::Disable(this, slot_); }
    RegistrySlot& registrySlot() { return slot_; }
    // The crowd figure this label belongs to (null: none); far figures' labels are not drawn.
    const CrowdLod* crowd() const { return crowd_.owner; }

private:
    friend class CrowdLod;
    RegistrySlot slot_;
    CrowdMark crowd_;
};

}  // namespace Kestrune::Engine
