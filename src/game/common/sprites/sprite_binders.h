#pragma once

#include "game/common/vocabulary/enums.h"

#include <cstdint>
#include <string>

// Editor records that tie a kind to its picture or its layer count. A sprite is a picture name; an
// empty name means none. Each field is named after its type, so the types are written qualified.
namespace Lumora::Game::Common {

struct CandyBinder {
    Common::CandyColor CandyColor = Common::CandyColor::Blue;
    std::string CandySprite;
};

struct ElementBinder {
    Common::ElementType ElementType = Common::ElementType::None;
    std::string ElementSprite;
};

struct SpecialBlockBinder {
    Common::SpecialBlockType SpecialBlockType = Common::SpecialBlockType::WoodenCrate;
    std::string SpecialBlockSprite;
};

struct CollectableBinder {
    Common::CollectableType CollectableType = Common::CollectableType::BeachBall;
    std::string CollectableSprite;
};

struct PowerUpSpriteBinder {
    Common::PowerUpType PowerUpType = Common::PowerUpType::OneTile;
    std::string PowerUpSprite;
};

struct BoosterSpriteBinder {
    Common::BoosterType BoosterType = Common::BoosterType::None;
    std::string BoosterSprite;
};

struct SpecialBlockConfig {
    Common::SpecialBlockType SpecialBlockType = Common::SpecialBlockType::WoodenCrate;
    std::int32_t Layers = 1;
};

struct ElementConfig {
    Common::ElementType ElementType = Common::ElementType::None;
    std::int32_t Layers = 1;
};

} // namespace Lumora::Game::Common
