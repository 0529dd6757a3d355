#pragma once

#include "engine/object_template.h"
#include "game/common/vocabulary/enums.h"

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Engine {
class AssetCatalog;
class GameObject;
} // namespace Lumora::Engine

// The object templates of everything the board lends from its pools: tiles, layered blocks and
// elements, background cells and effects. Tiles carry the tag "Tile", a one-cell collider, an
// animator and their picture; effects give themselves back to their pool after a short life.
namespace Lumora::Game::Common::TileTemplates {

// Headless and in tests pictures are the object's own; a template built Asynchronously carries an
// asset slot instead and gets its picture from the asset catalog once active.
enum class PictureLoading { Synchronous, Asynchronous };

inline constexpr float CellSize = 1.3f;
// Layers 1 to 5 have a template each; layer 0 shows as layer 1.
inline constexpr int LayerTemplateCount = 5;
// Explosion effects are gone within one step of the award's rhythm (an explosion every 0.5 s), so at
// most one step's effects are out at a time.
inline constexpr float ExplosionEffectTime = 0.45f;
inline constexpr float SpawnParticlesTime = 0.45f;
inline constexpr float ComplimentTextTime = 1.5f;

inline constexpr const char* TileTag = "Tile";

// "Tiles/candy_red", "Tiles/striped_h_red", "Tiles/crate_2", ...
std::string CandyPictureName(CandyColor color);
std::string StripedCandyPictureName(StripeDirection direction, CandyColor color);
std::string WrappedCandyPictureName(CandyColor color);
std::string SpecialBlockPictureName(SpecialBlockType block, int layer);

// Whether the block's template gives way to hits: crates and sand do, unbreakable blocks and pot sprouts
// never (water turns a sprout into a flower instead).
bool SpecialBlockIsDestructable(SpecialBlockType block);
std::string ElementPictureName(ElementType element, int layer);
std::string CollectablePictureName(CollectableType collectable);

// The asynchronous candy template names this catalog entry (the candy's picture name); it must be
// registered before such a candy is taken.
void RegisterAsynchronousCandyVisuals(Engine::AssetCatalog& catalog);

Engine::ObjectTemplate CandyTemplate(CandyColor color, PictureLoading loading = PictureLoading::Synchronous);
Engine::ObjectTemplate StripedCandyTemplate(StripeDirection direction, CandyColor color);
Engine::ObjectTemplate WrappedCandyTemplate(CandyColor color);
Engine::ObjectTemplate ColorBombTemplate();
Engine::ObjectTemplate CollectableTemplate(CollectableType collectable);
// Entry k shows layer k + 1. Each block object starts with its own layer count and not layered.
std::vector<Engine::ObjectTemplate> SpecialBlockLayerTemplates(SpecialBlockType block);
// Throws std::invalid_argument for ElementType::None, which has no objects.
std::vector<Engine::ObjectTemplate> ElementLayerTemplates(ElementType element);
Engine::ObjectTemplate BackgroundCellTemplate(bool dark);

Engine::ObjectTemplate CandyExplosionTemplate(CandyColor color);
Engine::ObjectTemplate StripedExplosionTemplate(StripeDirection direction);
Engine::ObjectTemplate WrappedExplosionTemplate();
Engine::ObjectTemplate ColorBombExplosionTemplate();
// Honey, ice and jelly; std::invalid_argument for the others (water shows the jelly effect).
Engine::ObjectTemplate ElementExplosionTemplate(ElementType element);
// Wooden crates and sand; std::invalid_argument for the others, which show no effect.
Engine::ObjectTemplate SpecialBlockExplosionTemplate(SpecialBlockType block);
Engine::ObjectTemplate CollectableExplosionTemplate();
Engine::ObjectTemplate SpawnParticlesTemplate();
// The text itself is shown by a behaviour of the display, which the rules do not know: `behaviour`
// adds it to each copy.
Engine::ObjectTemplate ComplimentTextTemplate(std::function<void(Engine::GameObject&)> behaviour = nullptr);

} // namespace Lumora::Game::Common::TileTemplates
