#include "cards/card.h"

#include <stdexcept>

// Placeholder bodies while the behaviour is being written; each one replaced by its owner.

namespace Kestrune {

namespace {
[[noreturn]] void NotBuilt(const char* what) { throw std::logic_error(std::string(what) + " is not built yet"); }
}  // namespace

void Card::Setup() { NotBuilt("Card::Setup"); }

void Card::OnPointerDown() { NotBuilt("Card::OnPointerDown"); }

void Card::OnPointerUp() { NotBuilt("Card::OnPointerUp"); }

void Card::OnHideCard() { NotBuilt("Card::OnHideCard"); }

}  // namespace Kestrune
namespace Kestrune {
void Card::Awake() {}
}  // namespace Kestrune
