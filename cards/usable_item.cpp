#include "cards/usable_item.h"

#include <stdexcept>

// Placeholder bodies while the behaviour is being written; each one replaced by its owner.

namespace Kestrune {

namespace {
[[noreturn]] void NotBuilt(const char* what) { throw std::logic_error(std::string(what) + " is not built yet"); }
}  // namespace

void UsableItem::ItemEffect(TypeItem) { NotBuilt("UsableItem::ItemEffect"); }

void UsableItem::FlashTnt() { NotBuilt("UsableItem::FlashTnt"); }

const DataConfig& UsableItem::dataConfig() const { NotBuilt("UsableItem::dataConfig"); }

}  // namespace Kestrune
namespace Kestrune {
CardType CardTypeOf(TypeItem item) {
    switch (item) {
        case TypeItem::Poison: return CardType::Poison;
        case TypeItem::Tnt: return CardType::Tnt;
        case TypeItem::Meteor: return CardType::Meteor;
        case TypeItem::Ufo: return CardType::Ufo;
    }
    throw std::out_of_range("item kind out of range");
}
void UsableItem::OnEnable() {}
}  // namespace Kestrune
