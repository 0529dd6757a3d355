#include "game/common/matching/combo_detector.h"

namespace Lumora::Game::Common {

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile*, Tile*) const { return nullptr; }

} // namespace Lumora::Game::Common
