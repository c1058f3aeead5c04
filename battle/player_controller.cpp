#include "battle/player_controller.h"

#include <stdexcept>

// Placeholder bodies while the behaviour is being written; each one replaced by its owner.

namespace Kestrune {

namespace {
[[noreturn]] void NotBuilt(const char* what) { throw std::logic_error(std::string(what) + " is not built yet"); }
}  // namespace

void PlayerController::Movement() { NotBuilt("PlayerController::Movement"); }

void PlayerController::Rotate(bool) { NotBuilt("PlayerController::Rotate"); }

void PlayerController::KnockBack() { NotBuilt("PlayerController::KnockBack"); }

void PlayerController::StartCombat() { NotBuilt("PlayerController::StartCombat"); }

void PlayerController::ActionDragToUnit(const glm::vec3&) { NotBuilt("PlayerController::ActionDragToUnit"); }

void PlayerController::CalculateDailyMission() { NotBuilt("PlayerController::CalculateDailyMission"); }

Card* PlayerController::GetRandomCard() { NotBuilt("PlayerController::GetRandomCard"); }

Card* PlayerController::GetSelectedCard(CardType) { NotBuilt("PlayerController::GetSelectedCard"); }

Card* PlayerController::GetSelectedCardStart(CardType) { NotBuilt("PlayerController::GetSelectedCardStart"); }

void PlayerController::RemoveRandomCard() { NotBuilt("PlayerController::RemoveRandomCard"); }

Card* PlayerController::RemoveRandomCardToHand() { NotBuilt("PlayerController::RemoveRandomCardToHand"); }

void PlayerController::UpdateListPos() { NotBuilt("PlayerController::UpdateListPos"); }

void PlayerController::UpdateListPos2() { NotBuilt("PlayerController::UpdateListPos2"); }

void PlayerController::CardStagety() { NotBuilt("PlayerController::CardStagety"); }

}  // namespace Kestrune
namespace Kestrune {
void PlayerController::Awake() { instance_ = this; }
void PlayerController::Start() {}
void PlayerController::Update() {}
void PlayerController::OnTriggerEnter(Engine::Collider&) {}
void PlayerController::OnDestroy() { if (instance_ == this) instance_ = nullptr; }
}  // namespace Kestrune
