/*
 * Builds the object templates for tiles, board elements, backgrounds and effects, along with the
 * picture names they use. Template functions check their colour, kind or element when called,
 * while components are added later, when the build function runs on an object. Tile builders add
 * the look before the tile component, because Tile::Awake looks for the sprite or asset slot and
 * keeps what it finds.
 */
#include "game/common/tiles/tile_templates.h"

#include "assets/load_asset_slot.h"
#include "core/auto_kill_pooled.h"
#include "engine/animator.h"
#include "engine/asset_catalog.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/particle_effect.h"
#include "engine/rect_transform.h"
#include "engine/sprite.h"
#include "game/common/board/cell_highlight.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/color_bomb.h"
#include "game/common/tiles/pot_flower.h"
#include "game/common/tiles/pot_sprout.h"
#include "game/common/tiles/sand.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/unbreakable.h"
#include "game/common/tiles/wooden_crate.h"
#include "game/common/tiles/wrapped_candy.h"
#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace Lumora::Game::Common::TileTemplates {

namespace {

using Engine::GameObject;
using Engine::ObjectTemplate;

// Indexed by the numeric value of CandyColor, so the order must follow the enum: 0 gives "blue"
// and 5 gives "yellow". The size comes from CandyColorCount, so with too few names the last
// entries would be null.
constexpr std::array<const char*, CandyColorCount> ColorNames = {"blue",   "green", "orange",
                                                                 "purple", "red",   "yellow"};

const char* ColorName(CandyColor color) {
    // A negative value turns into a huge index in this cast, so the single upper bound check
    // refuses it too.
    const auto index = static_cast<std::size_t>(color);
    if (index >= ColorNames.size()) {
        throw std::invalid_argument(fmt::format("no candy pictures for colour {}", EnumName(color)));
    }
    return ColorNames[index];
}

const char* DirectionLetter(StripeDirection direction) {
    return direction == StripeDirection::Horizontal ? "h" : "v";
}

const char* BlockName(SpecialBlockType block) {
    switch (block) {
    case SpecialBlockType::WoodenCrate:
        return "crate";
    case SpecialBlockType::Sand:
        return "sand";
    case SpecialBlockType::Unbreakable:
        return "unbreakable";
    case SpecialBlockType::PotSprout:
        return "pot_sprout";
    }
    // Reached only by a value that none of the cases names.
    throw std::invalid_argument(fmt::format("no pictures for special block type {}", EnumName(block)));
}

const char* ElementName(ElementType element) {
    switch (element) {
    case ElementType::Honey:
        return "honey";
    case ElementType::Ice:
        return "ice";
    case ElementType::Jelly:
        return "jelly";
    case ElementType::Water:
        return "water";
    // A regular enumerator but one without a picture, so it leaves the switch for the same
    // exception as an unknown value.
    case ElementType::None:
        break;
    }
    throw std::invalid_argument(fmt::format("no pictures for element {}", EnumName(element)));
}

void CheckLayer(int layer) {
    // Layers count from 1 here. A Layer of 0, which on a tile means that none is left, has no
    // picture and is refused.
    if (layer < 1 || layer > LayerTemplateCount) {
        throw std::invalid_argument(
            fmt::format("layer {} has no picture; layers run from 1 to {}", layer, LayerTemplateCount));
    }
}

// The default order of 0 is the level of the tiles; effects pass 10 to lie above them and
// backgrounds pass -2 to lie below.
Engine::Sprite& AddPicture(GameObject& object, const std::string& picture, int sortingOrder = 0) {
    auto& sprite = object.AddComponent<Engine::Sprite>();
    sprite.sprite = picture;
    sprite.size = {CellSize, CellSize};
    sprite.sortingOrder = sortingOrder;
    return sprite;
}

// What a tile's visual holds, whether it is the tile object itself or a visual loaded into it.
void AddTileVisual(GameObject& object, const std::string& picture) {
    AddPicture(object, picture);
    // For an asynchronous tile this animator sits on the loaded visual, not on the tile object.
    // OwnAnimator then finds none, and Candy::ExplodeInto goes on to search the children.
    object.AddComponent<Engine::Animator>();
    auto& collider = object.AddComponent<Engine::BoxCollider2D>();
    collider.SetSize({CellSize, CellSize});
}

// The look of a tile; the tile component is added afterwards, so that it finds its sprite or slot.
void AddTileLook(GameObject& object, const std::string& picture, PictureLoading loading) {
    // The tag goes on the tile object in both loading modes; a visual loaded through the slot does
    // not get one from AddTileVisual.
    object.tag = TileTag;
    if (loading == PictureLoading::Asynchronous) {
        // The picture name serves as a catalog key here. It has to equal the key used by
        // RegisterAsynchronousCandyVisuals, and it does because both come from CandyPictureName.
        object.AddComponent<Assets::LoadAssetSlot>().objToLoad = picture;
    } else {
        AddTileVisual(object, picture);
    }
}

template <typename T> T& AddTile(GameObject& object, bool destructable) {
    T& tile = object.AddComponent<T>();
    // Replaces whatever the constructor chose, so the argument is what counts: a Collectable made
    // with true would be destructable although its constructor says false.
    tile.destructable = destructable;
    return tile;
}

ObjectTemplate TileTemplate(std::string name, std::function<void(GameObject&)> build,
                            PictureLoading loading) {
    return ObjectTemplate{std::move(name), std::move(build), loading == PictureLoading::Asynchronous};
}

template <typename Block> void AddBlockTile(GameObject& object, int layer, bool destructable) {
    Block& block = AddTile<Block>(object, destructable);
    // Objects taken during play without level data (spreading sand) stand for their own layer, once.
    block.SetLayer(layer);
    // A block left with these values loses everything in one hit, since UpdateLayer takes an
    // unlayered tile from 3 straight to 0. The first loan from a pool records both values as the
    // template's, and later loans return to them.
    block.IsLayered = false;
}

void BuildBlock(GameObject& object, SpecialBlockType type, int layer) {
    // The layer is checked while the name is made, before any component is added, so a bad layer
    // throws with the object still untouched by this function.
    AddTileLook(object, SpecialBlockPictureName(type, layer), PictureLoading::Synchronous);
    const bool destructable = SpecialBlockIsDestructable(type);
    // Turns the runtime type into a class, which AddComponent needs at compile time. A kind
    // missing from the switch does not get this far, because BlockName has already thrown for it;
    // a new kind needs a case in both places.
    switch (type) {
    case SpecialBlockType::WoodenCrate:
        AddBlockTile<WoodenCrate>(object, layer, destructable);
        return;
    case SpecialBlockType::Sand:
        AddBlockTile<Sand>(object, layer, destructable);
        return;
    case SpecialBlockType::Unbreakable:
        AddBlockTile<Unbreakable>(object, layer, destructable);
        return;
    case SpecialBlockType::PotSprout:
        AddBlockTile<PotSprout>(object, layer, destructable);
        return;
    }
}

ObjectTemplate EffectTemplate(std::string name, std::string picture, float time) {
    // The build function outlives this call and may run for many objects, so it owns its picture
    // name and holds time by value.
    return ObjectTemplate{std::move(name),
                          [picture = std::move(picture), time](GameObject& object) {
                              // Drawn over the tiles; the picture's own frames make the animation.
                              AddPicture(object, picture, 10);
                              // ShowEffectFrom keeps no reference to the effect it takes, so the
                              // lifetime travels with the object.
                              object.AddComponent<Core::AutoKillPooled>().time = time;
                          },
                          false};
}

} // namespace

std::string CandyPictureName(CandyColor color) {
    return fmt::format("Tiles/candy_{}", ColorName(color));
}

std::string StripedCandyPictureName(StripeDirection direction, CandyColor color) {
    // Horizontal with the colour of value 4 gives "Tiles/striped_h_red".
    return fmt::format("Tiles/striped_{}_{}", DirectionLetter(direction), ColorName(color));
}

std::string WrappedCandyPictureName(CandyColor color) {
    return fmt::format("Tiles/wrapped_{}", ColorName(color));
}

std::string SpecialBlockPictureName(SpecialBlockType block, int layer) {
    // Checked before the kind, so when both are wrong the exception speaks of the layer. A wooden
    // crate at layer 2 gives "Tiles/crate_2".
    CheckLayer(layer);
    return fmt::format("Tiles/{}_{}", BlockName(block), layer);
}

bool SpecialBlockIsDestructable(SpecialBlockType block) {
    // The same two kinds that SpecialBlockExplosionTemplate accepts. A kind made destructable here
    // needs an effect there as well, or asking for its explosion template throws.
    return block == SpecialBlockType::WoodenCrate || block == SpecialBlockType::Sand;
}

std::string ElementPictureName(ElementType element, int layer) {
    CheckLayer(layer);
    return fmt::format("Tiles/{}_{}", ElementName(element), layer);
}

std::string CollectablePictureName(CollectableType collectable) {
    switch (collectable) {
    case CollectableType::BeachBall:
        return "Tiles/beach_ball";
    case CollectableType::FloatyUnicorn:
        return "Tiles/floaty_unicorn";
    case CollectableType::PotFlower:
        return "Tiles/pot_flower";
    }
    throw std::invalid_argument(fmt::format("no picture for collectable {}", EnumName(collectable)));
}

void RegisterAsynchronousCandyVisuals(Engine::AssetCatalog& catalog) {
    // Relies on the colour values running from 0 to CandyColorCount - 1 without gaps, as the table
    // of names does.
    for (int c = 0; c < CandyColorCount; ++c) {
        const std::string picture = CandyPictureName(static_cast<CandyColor>(c));
        // These visuals hold a sprite, an animator and a collider but no tile component; that one
        // sits on the object with the asset slot.
        catalog.Register(
            picture, ObjectTemplate{
                         picture, [picture](GameObject& object) { AddTileVisual(object, picture); }, false});
    }
}

ObjectTemplate CandyTemplate(CandyColor color, PictureLoading loading) {
    const std::string picture = CandyPictureName(color);
    // The loading mode is used twice and has to agree: AddTileLook chooses between slot and visual
    // by it, and TileTemplate records it in the template.
    return TileTemplate(
        fmt::format("Candy {}", EnumName(color)),
        [picture, color, loading](GameObject& object) {
            AddTileLook(object, picture, loading);
            // The colour belongs to the template: OnLentFromPool does not touch it, so a reused
            // candy keeps it and still finds the right effect pool and goal counter.
            AddTile<Candy>(object, true).color = color;
        },
        loading);
}

ObjectTemplate StripedCandyTemplate(StripeDirection direction, CandyColor color) {
    // Made outside the build function, so a colour without a name throws when the template is
    // asked for and not when an object is built.
    const std::string picture = StripedCandyPictureName(direction, color);
    return TileTemplate(
        fmt::format("Striped {} {}", EnumName(direction), EnumName(color)),
        [picture, direction, color](GameObject& object) {
            AddTileLook(object, picture, PictureLoading::Synchronous);
            auto& candy = AddTile<StripedCandy>(object, true);
            candy.color = color;
            candy.direction = direction;
        },
        PictureLoading::Synchronous);
}

ObjectTemplate WrappedCandyTemplate(CandyColor color) {
    const std::string picture = WrappedCandyPictureName(color);
    return TileTemplate(
        fmt::format("Wrapped {}", EnumName(color)),
        [picture, color](GameObject& object) {
            AddTileLook(object, picture, PictureLoading::Synchronous);
            AddTile<WrappedCandy>(object, true).color = color;
        },
        PictureLoading::Synchronous);
}

ObjectTemplate ColorBombTemplate() {
    return TileTemplate(
        "Color bomb",
        [](GameObject& object) {
            AddTileLook(object, "Tiles/color_bomb", PictureLoading::Synchronous);
            AddTile<ColorBomb>(object, true);
        },
        PictureLoading::Synchronous);
}

ObjectTemplate CollectableTemplate(CollectableType collectable) {
    const std::string picture = CollectablePictureName(collectable);
    return TileTemplate(
        fmt::format("Collectable {}", EnumName(collectable)),
        [picture, collectable](GameObject& object) {
            AddTileLook(object, picture, PictureLoading::Synchronous);
            // The flower needs its own class to report TileKind::PotFlower. Its constructor sets
            // the type already, so only the plain collectable is given one here.
            if (collectable == CollectableType::PotFlower) {
                AddTile<PotFlower>(object, false);
            } else {
                AddTile<Collectable>(object, false).type = collectable;
            }
        },
        PictureLoading::Synchronous);
}

std::vector<ObjectTemplate> SpecialBlockLayerTemplates(SpecialBlockType block) {
    (void)BlockName(block); // refuses an unknown kind before any template is made
    std::vector<ObjectTemplate> layers;
    layers.reserve(LayerTemplateCount);
    // Layers start at 1 and list indexes at 0, so the template for layer n is at index n - 1:
    // layer 1 comes first.
    for (int layer = 1; layer <= LayerTemplateCount; ++layer) {
        // The build function captures layer by value; a reference would refer to a loop variable
        // that is gone by the time an object is built.
        layers.push_back(TileTemplate(
            fmt::format("{} {}", EnumName(block), layer),
            [block, layer](GameObject& object) { BuildBlock(object, block, layer); },
            PictureLoading::Synchronous));
    }
    return layers;
}

std::vector<ObjectTemplate> ElementLayerTemplates(ElementType element) {
    (void)ElementName(element); // refuses None before any template is made
    std::vector<ObjectTemplate> layers;
    layers.reserve(LayerTemplateCount);
    for (int layer = 1; layer <= LayerTemplateCount; ++layer) {
        const std::string picture = ElementPictureName(element, layer);
        layers.push_back(ObjectTemplate{fmt::format("{} {}", EnumName(element), layer),
                                        [picture](GameObject& object) {
                                            // Elements are not tiles: they get no tag, collider,
                                            // animator or tile component, just the picture and the
                                            // highlight.
                                            AddPicture(object, picture);
                                            object.AddComponent<CellHighlight>();
                                        },
                                        false});
    }
    return layers;
}

ObjectTemplate BackgroundCellTemplate(bool dark) {
    const std::string picture = dark ? "Tiles/bg_dark" : "Tiles/bg_light";
    // Below water (-1), tiles (0) and elements in front (1).
    return ObjectTemplate{dark ? "Background dark" : "Background light",
                          [picture](GameObject& object) {
                              AddPicture(object, picture, -2);
                              object.AddComponent<CellHighlight>();
                          },
                          false};
}

ObjectTemplate CandyExplosionTemplate(CandyColor color) {
    return EffectTemplate(fmt::format("Candy explosion {}", EnumName(color)),
                          fmt::format("Fx/candy_explosion_{}", ColorName(color)), ExplosionEffectTime);
}

ObjectTemplate StripedExplosionTemplate(StripeDirection direction) {
    // The line picture depends on the direction alone, "Fx/line_h" or "Fx/line_v". The coloured
    // burst of a striped candy comes from Candy::ShowExplosionFx instead.
    return EffectTemplate(fmt::format("Line explosion {}", EnumName(direction)),
                          fmt::format("Fx/line_{}", DirectionLetter(direction)), ExplosionEffectTime);
}

ObjectTemplate WrappedExplosionTemplate() {
    return EffectTemplate("Wrapped explosion", "Fx/wrapped_explosion", ExplosionEffectTime);
}

ObjectTemplate ColorBombExplosionTemplate() {
    return EffectTemplate("Color bomb explosion", "Fx/color_bomb_explosion", ExplosionEffectTime);
}

ObjectTemplate ElementExplosionTemplate(ElementType element) {
    // Water has to be refused here, because ElementName knows a name for it and would let it
    // through.
    if (element != ElementType::Honey && element != ElementType::Ice && element != ElementType::Jelly) {
        throw std::invalid_argument(fmt::format("element {} has no explosion of its own", EnumName(element)));
    }
    return EffectTemplate(fmt::format("{} explosion", EnumName(element)),
                          fmt::format("Fx/{}_explosion", ElementName(element)), ExplosionEffectTime);
}

ObjectTemplate SpecialBlockExplosionTemplate(SpecialBlockType block) {
    // Unbreakable blocks and pot sprouts do have picture names, so BlockName alone would accept
    // them and yield a name for an effect they do not have.
    if (block != SpecialBlockType::WoodenCrate && block != SpecialBlockType::Sand) {
        throw std::invalid_argument(fmt::format("special block type {} has no explosion", EnumName(block)));
    }
    return EffectTemplate(fmt::format("{} explosion", EnumName(block)),
                          fmt::format("Fx/{}_explosion", BlockName(block)), ExplosionEffectTime);
}

ObjectTemplate CollectableExplosionTemplate() {
    return EffectTemplate("Collectable explosion", "Fx/collectable_explosion", ExplosionEffectTime);
}

ObjectTemplate SpawnParticlesTemplate() {
    return ObjectTemplate{"Spawn particles",
                          [](GameObject& object) {
                              // The particles and the pooled lifetime share one constant, so
                              // changing it keeps both in step.
                              object.AddComponent<Engine::ParticleEffect>().duration = SpawnParticlesTime;
                              object.AddComponent<Core::AutoKillPooled>().time = SpawnParticlesTime;
                          },
                          false};
}

ObjectTemplate ComplimentTextTemplate(std::function<void(GameObject&)> behaviour) {
    return ObjectTemplate{"Compliment text",
                          [behaviour = std::move(behaviour)](GameObject& object) {
                              object.AddComponent<Engine::RectTransform>().SetSizeDelta({600.0f, 200.0f});
                              // Calling an empty std::function would throw std::bad_function_call,
                              // so a text may come without a behaviour. When there is one, it
                              // finds the RectTransform in place but not yet the AutoKillPooled,
                              // and the time set below overrides nothing it did to the rectangle.
                              if (behaviour) {
                                  behaviour(object);
                              }
                              object.AddComponent<Core::AutoKillPooled>().time = ComplimentTextTime;
                          },
                          false};
}

} // namespace Lumora::Game::Common::TileTemplates
