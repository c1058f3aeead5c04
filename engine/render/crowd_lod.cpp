// CrowdLod: marking the parts of a figure and the interned kind names.
#include "engine/render/crowd_lod.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace Kestrune::Engine {

namespace {

// An object counts as below itself, so a renderer sitting directly on the bar object is a bar part
// too. The walk goes up the parents, so its cost grows with depth.
bool Below(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o != nullptr; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

}  // namespace

uint32_t CrowdLod::KindId(std::string_view kind) {
    // Ids are shared by every world and frame builder: a picture is of a kind, whatever world.
    static std::mutex lock;
    // The lock covers both the lookup and the insertion.
    static std::unordered_map<std::string, uint32_t> ids;
    const std::lock_guard guard(lock);
    // The candidate id is worked out before the insertion, so the first kind gets 1 and the second
    // 2; for a known name the candidate is dropped and the stored id comes back.
    auto [it, added] = ids.try_emplace(std::string(kind), static_cast<uint32_t>(ids.size() + 1));
    return it->second;
}

// Sets the flag only; the hash is worked out at the next lookSignature call, so many switches in a
// row cost one walk of the tree.
void NoteCrowdPartSwitched(const CrowdLod* figure) {
    figure->lookStale_ = true;
}

uint32_t CrowdLod::lookSignature() const {
    if (!lookStale_) return look_;
    uint32_t h = 2166136261u;  // FNV-1a over the shown flags of the parts, bars left out
    for (const MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // Parts owned by another figure nested below this one are left out, as they belong to that
        // figure's signature.
        if (r->crowd() != this || r->crowdRole() == CrowdRole::Bar) continue;
        h = (h ^ (r->registered() ? 1u : 2u)) * 16777619u;
    }
    look_ = h;
    lookStale_ = false;
    return look_;
}

void CrowdLod::SetKind(std::string_view kind) {
    kindId_ = KindId(kind);
}

void CrowdLod::OnEnable() {
    // Marking comes before registering, and OnDisable goes the other way round, so the figure is
    // registered only while its parts carry their marks.
    MarkParts(true);
    RenderRegistry::Enable(this, slot_);
}

void CrowdLod::OnDisable() {
    RenderRegistry::Disable(this, slot_);
    MarkParts(false);
}

void CrowdLod::MarkParts(bool mark) {
    lookStale_ = true;
    const GameObject* barObject = bar.Get();
    // Parts are measured in the root's own space, so where the figure stands and how its root is
    // turned or scaled does not change its height or its parts' roles.
    const glm::mat4 toRoot = glm::inverse(transform().localToWorldMatrix());
    const auto parts = gameObject().GetComponentsInChildren<MeshRenderer>(true);
    // This must run before the roles are given out, because the Minor threshold below is a share
    // of `height`.
    if (mark && measureHeight) {
        // The figure's height: the top of its highest active part that is not the bar.
        float top = 0.0f;
        for (const MeshRenderer* r : parts) {
            if (!r->gameObject().activeInHierarchy()) continue;
            if (barObject != nullptr && Below(&r->gameObject(), barObject)) continue;
            const glm::mat4 m = toRoot * r->transform().localToWorldMatrix();
            // The largest scale of the three axes: columns of lengths 1, 2 and 1 give 2, so a
            // stretched part is judged by its longest side.
            const float scale = std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                                                    glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                                                    glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
            // A part centred at 1.6 with radius 0.3 and scale 1 reaches 1.6 + 0.21 = 1.81.
            top = std::max(top, m[3][1] + MeshRadius(r->mesh) * scale * 0.7f);
        }
        // With no active part to measure, `height` keeps its earlier value.
        if (top > 0.1f) height = top;
    }
    for (MeshRenderer* r : parts) {
        if (!mark) {
            // Only its own marks: another figure may have marked a part moved below this one.
            if (r->crowd_.owner == this) {
                r->crowd_.owner = nullptr;
                r->crowd_.role = CrowdRole::None;
                RenderRegistry::Refresh(r, r->registrySlot());
            }
            continue;
        }
        r->crowd_.owner = this;
        RenderRegistry::Refresh(r, r->registrySlot());
        if (barObject != nullptr && Below(&r->gameObject(), barObject)) {
            r->crowd_.role = CrowdRole::Bar;
            continue;
        }
        const glm::mat4 m = toRoot * r->transform().localToWorldMatrix();
        const float scale = std::sqrt(
            std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                      glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
        // With height 2 and share 0.09 the limit is 0.18: a radius of 0.1 is Minor, 0.2 is Major,
        // and exactly the limit is Major.
        r->crowd_.role =
            MeshRadius(r->mesh) * scale < minorShare * height ? CrowdRole::Minor : CrowdRole::Major;
    }
    // Every text below the figure is a Bar part, whether or not it lies under `bar`.
    for (WorldText* t : gameObject().GetComponentsInChildren<WorldText>(true)) {
        if (!mark) {
            if (t->crowd_.owner == this) {
                t->crowd_.owner = nullptr;
                t->crowd_.role = CrowdRole::None;
            }
            continue;
        }
        t->crowd_.owner = this;
        t->crowd_.role = CrowdRole::Bar;
    }
}

}  // namespace Kestrune::Engine
