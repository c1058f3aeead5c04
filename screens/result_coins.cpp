/*
 * Settles a level's coins in a fixed order: the net amount is worked out, credited to the profile,
 * and only then are the counters cleared.
 */
#include "screens/result_coins.h"

#include "battle/gameplay.h"
#include "framework/profile.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"

namespace Kestrune::ResultCoins {

int Pay(bool withEffect) {
    Gameplay* gameplay = Gameplay::Instance();
    if (GlobalUI* hud = GlobalUI::Instance()) {
        hud->UpdateMoney(/*notShowEff=*/!withEffect);
    } else {
        HomeUI::amountMoney = gameplay ? gameplay->CoinsEarned - gameplay->CoinsLost : 0;
    }
    // Copied before the reset below, because the caller still needs the amount once amountMoney is
    // 0.
    const int paid = HomeUI::amountMoney;
    Profile::AddCoinAmount(paid);
    if (gameplay != nullptr) {
        gameplay->CoinsEarned = 0;
        gameplay->CoinsLost = 0;
    }
    HomeUI::amountMoney = 0;
    if (GlobalUI* hud = GlobalUI::Instance()) hud->CheckCanUpgrade();  // the collection's prices
    return paid;
}

}  // namespace Kestrune::ResultCoins
