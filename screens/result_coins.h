// Paying a level's coins into the balance, as both result screens do.
#pragma once

namespace Kestrune::ResultCoins {

// Brings HomeUI::amountMoney up to date with the level's earned less lost coins (through the HUD
// when it is open, which shows the change with its coin fly-in when `withEffect`), adds it to the
// profile's balance and returns it. The level's coins then count as paid: earned, lost and
// amountMoney are 0, so neither the HUD's balance nor a second payment counts them again.
int Pay(bool withEffect);

}  // namespace Kestrune::ResultCoins
