#pragma once

#include "engine/component.h"

#include <cstdint>
#include <functional>

namespace Lumora::Game::Common {

// The coin and diamond account: the stored "num_coins" and "num_diamonds", spent through the current
// bridge so that the host keeps its own books. It sits on the manager's object (PuzzleMatchManager
// finds it there).
class CoinsSystem : public Engine::Component {
public:
    // Hears the new coin count after each change this account makes.
    std::function<void(std::int32_t)> coinsUpdated;

    // Takes the coins off the stored count (never below 0), then tells the bridge; the bridge's answer
    // is not used. A negative amount is logged and changes nothing.
    void SpendCoins(int amount);
    // Asks the bridge first: a negative answer refuses the purchase and changes nothing; otherwise the
    // diamonds come off the stored count (never below 0) and the answer is true. A negative amount is
    // logged and refused.
    bool SpendDiamonds(int amount);
    // Adds to the stored coins (held at the largest 32-bit count); the bridge is not told. A negative
    // amount is logged and changes nothing.
    void BuyCoins(int amount);
};

} // namespace Lumora::Game::Common
