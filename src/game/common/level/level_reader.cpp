/*
 * Turns level documents into Level objects. The specialisations tell the document reader which
 * class a type name stands for and which document field fills which member. ReadLevel parses text
 * and passes the result to ReadLevelDocument, which maps it, validates it and then either fails
 * with the collected messages or returns the level. Supporting a new cell or goal class takes both
 * a name in Create and its fields in Map.
 */
#include "game/common/level/level_reader.h"

#include "game/common/documents/internal/document_types.h"
#include "game/common/level/internal/level_validation.h"

namespace Lumora::Game::Common {

namespace {

void MapLevelTileFields(FieldMap& fields, LevelTile& tile) {
    fields("elementType", tile.elementType)("Layer", tile.Layer)("IsLayered", tile.IsLayered);
}

void MapAmountGoal(FieldMap& fields, std::int32_t& amount) {
    fields("amount", amount);
}

} // namespace

// Like the specialisations after it, this must be declared before the code that makes the reader
// use it, so it has to stay above ReadLevelDocument.
template <> struct DocumentHierarchy<LevelTile> {
    static constexpr std::string_view Name = "Lumora.Game.Common.LevelTile";

    static std::unique_ptr<LevelTile> Create(std::string_view typeName) {
        // Names are compared exactly, namespace and case included. The base class is a valid cell
        // of its own, the plain one.
        if (typeName == Name) {
            return std::make_unique<LevelTile>();
        }
        if (typeName == "Lumora.Game.Common.CandyTile") {
            return std::make_unique<CandyTile>();
        }
        if (typeName == "Lumora.Game.Common.SpecialCandyTile") {
            return std::make_unique<SpecialCandyTile>();
        }
        if (typeName == "Lumora.Game.Common.SpecialBlockTile") {
            return std::make_unique<SpecialBlockTile>();
        }
        if (typeName == "Lumora.Game.Common.CollectableTile") {
            return std::make_unique<CollectableTile>();
        }
        if (typeName == "Lumora.Game.Common.HoleTile") {
            return std::make_unique<HoleTile>();
        }
        // Null tells the caller that the name is not a known cell class.
        return nullptr;
    }

    static std::unique_ptr<LevelTile> CreateDefault() { return std::make_unique<LevelTile>(); }

    static void Map(FieldMap& fields, LevelTile& tile) {
        MapLevelTileFields(fields, tile);
        // Kind decides the downcast, so each class must report the kind that belongs to it. The
        // field is called "type" in all four cases, but its enum differs with the class.
        switch (tile.Kind()) {
        case LevelTileKind::Candy:
            fields("type", static_cast<CandyTile&>(tile).type);
            break;
        case LevelTileKind::SpecialCandy:
            fields("type", static_cast<SpecialCandyTile&>(tile).type);
            break;
        case LevelTileKind::SpecialBlock:
            fields("type", static_cast<SpecialBlockTile&>(tile).type);
            break;
        case LevelTileKind::Collectable:
            fields("type", static_cast<CollectableTile&>(tile).type);
            break;
        case LevelTileKind::Plain:
        case LevelTileKind::Hole:
            break;
        }
    }
};

template <> struct DocumentHierarchy<Goal> {
    static constexpr std::string_view Name = "Lumora.Game.Common.Goal";

    // Only concrete goals are listed. Unlike the plain cell, the base name
    // "Lumora.Game.Common.Goal" gives null.
    static std::unique_ptr<Goal> Create(std::string_view typeName) {
        if (typeName == "Lumora.Game.Common.ReachScoreGoal") {
            return std::make_unique<ReachScoreGoal>();
        }
        if (typeName == "Lumora.Game.Common.CollectCandyGoal") {
            return std::make_unique<CollectCandyGoal>();
        }
        if (typeName == "Lumora.Game.Common.CollectElementGoal") {
            return std::make_unique<CollectElementGoal>();
        }
        if (typeName == "Lumora.Game.Common.CollectSpecialBlockGoal") {
            return std::make_unique<CollectSpecialBlockGoal>();
        }
        if (typeName == "Lumora.Game.Common.CollectCollectableGoal") {
            return std::make_unique<CollectCollectableGoal>();
        }
        if (typeName == "Lumora.Game.Common.DestroyAllGoal") {
            return std::make_unique<DestroyAllGoal>();
        }
        return nullptr;
    }

    // There is no goal that could stand in as a default, whereas a cell falls back to a plain
    // tile.
    static std::unique_ptr<Goal> CreateDefault() { return nullptr; }

    static void Map(FieldMap& fields, Goal& goal) {
        // A goal class that is built by Create but has no branch here would keep its default
        // values without any error.
        if (auto* score = dynamic_cast<ReachScoreGoal*>(&goal)) {
            fields("score", score->score);
        } else if (auto* candy = dynamic_cast<CollectCandyGoal*>(&goal)) {
            fields("candyType", candy->candyType);
            MapAmountGoal(fields, candy->amount);
        } else if (auto* element = dynamic_cast<CollectElementGoal*>(&goal)) {
            fields("elementType", element->elementType);
            MapAmountGoal(fields, element->amount);
        } else if (auto* block = dynamic_cast<CollectSpecialBlockGoal*>(&goal)) {
            fields("specialBlockType", block->specialBlockType);
            MapAmountGoal(fields, block->amount);
        } else if (auto* collectable = dynamic_cast<CollectCollectableGoal*>(&goal)) {
            fields("collectableType", collectable->collectableType);
            MapAmountGoal(fields, collectable->amount);
        } else if (auto* destroyAll = dynamic_cast<DestroyAllGoal*>(&goal)) {
            // A destroy-all goal carries no amount. Both kinds are mapped whatever destroyAllType
            // says, although only one of them applies.
            fields("completed", destroyAll->completed)("destroyAllType", destroyAll->destroyAllType)(
                "elementType", destroyAll->elementType)("specialBlockType", destroyAll->specialBlockType);
        }
    }
};

// The strings are the names used in documents, separate from the member names: changing one
// changes which documents can be read.
template <> struct DocumentRecord<Level> {
    static constexpr std::string_view Name = "Lumora.Game.Common.Level";

    static void Map(FieldMap& fields, Level& level) {
        fields("id", level.id)("levelName", level.levelName)("width", level.width)("height", level.height);
        fields("tiles", level.tiles)("limitType", level.limitType)("limit", level.limit);
        fields("goals", level.goals)("availableColors", level.availableColors);
        fields("score1", level.score1)("score2", level.score2)("score3", level.score3);
        fields("awardSpecialCandies", level.awardSpecialCandies)("awardedSpecialCandyType",
                                                                 level.awardedSpecialCandyType);
        fields("collectableChance", level.collectableChance);
    }
};

// Notes are optional: a null pointer means that none are collected.
Level ReadLevelDocument(const Json& document, std::vector<std::string>* notes) {
    DocumentReader reader(GameDocumentTypes());
    if (notes != nullptr) {
        reader.CollectNotes();
    }
    Level level;
    reader.ReadRoot(document, level);
    // A document that did not map cleanly would only add checks of fields that were never read.
    if (!reader.Failed()) {
        // Each validation message becomes a failure of the reader, so all the faults are reported
        // together by the ThrowIfFailed below.
        for (auto& message : ValidateLevel(level)) {
            reader.Fail(std::move(message));
        }
    }
    reader.ThrowIfFailed();
    // Comes after the failure check, so the caller's notes are replaced only when the level was
    // read successfully and stay as they were otherwise.
    if (notes != nullptr) {
        *notes = reader.Notes();
    }
    return level;
}

// Parsing uses a reader of its own that is not asked for notes, so those handed back come from the
// mapping step alone.
Level ReadLevel(std::string_view text, std::vector<std::string>* notes) {
    DocumentReader reader(GameDocumentTypes());
    const auto document = reader.Parse(text);
    // Must come before the dereference below, since a text that failed to parse leaves no document
    // to map.
    reader.ThrowIfFailed();
    return ReadLevelDocument(*document, notes);
}

} // namespace Lumora::Game::Common
