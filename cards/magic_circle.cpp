#include "cards/magic_circle.h"

#include <stdexcept>

// Placeholder bodies while the behaviour is being written; each one replaced by its owner.

namespace Kestrune {

namespace {
[[noreturn]] void NotBuilt(const char* what) { throw std::logic_error(std::string(what) + " is not built yet"); }
}  // namespace

void MagicCircle::Release() { NotBuilt("MagicCircle::Release"); }

const DataConfig& MagicCircle::dataConfig() const { NotBuilt("MagicCircle::dataConfig"); }

}  // namespace Kestrune
namespace Kestrune {
void MagicCircle::Awake() { instance_ = this; }
void MagicCircle::Update() {}
void MagicCircle::OnTriggerEnter(Engine::Collider&) {}
void MagicCircle::OnTriggerExit(Engine::Collider&) {}
void MagicCircle::OnDisable() {}
void MagicCircle::OnDestroy() { if (instance_ == this) instance_ = nullptr; }
}  // namespace Kestrune
