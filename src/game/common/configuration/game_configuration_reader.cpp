/*
 * Turns the JSON game configuration into a GameConfiguration, or throws. The templates map
 * document keys to fields, and the three functions at the end form a chain: load the built-in
 * text, parse it, then read the parsed document. Problems are recorded in a DocumentReader and
 * raised at ThrowIfFailed(), so a caller gets a configuration only after the checks have passed.
 */
#include "game/common/configuration/game_configuration_reader.h"

#include "engine/resources.h"
#include "game/common/documents/document_error.h"
#include "game/common/documents/internal/document_types.h"

namespace Lumora::Game::Common {

// Score overrides are polymorphic, so a type name has to pick the class: Create() makes the empty
// object and Map() fills it. The names are text that documents contain, so renaming a C++ class
// must not change them.
template <> struct DocumentHierarchy<ScoreOverride> {
    static constexpr std::string_view Name = "Lumora.Game.Common.ScoreOverride";

    static std::unique_ptr<ScoreOverride> Create(std::string_view typeName) {
        if (typeName == "Lumora.Game.Common.TileScore") {
            return std::make_unique<TileScore>();
        }
        if (typeName == "Lumora.Game.Common.ElementScore") {
            return std::make_unique<ElementScore>();
        }
        return nullptr;
    }

    // ScoreOverride is abstract, so there is no object to make without a type name.
    static std::unique_ptr<ScoreOverride> CreateDefault() { return nullptr; }

    static void Map(FieldMap& fields, ScoreOverride& entry) {
        fields("score", entry.score);
        // The key "type" is shared, but its enum depends on the class: TileScoreType for a
        // TileScore, ElementType for an ElementScore. The cast finds which one to read.
        if (auto* tile = dynamic_cast<TileScore*>(&entry)) {
            fields("type", tile->type);
        } else if (auto* element = dynamic_cast<ElementScore*>(&entry)) {
            fields("type", element->type);
        }
    }
};

// The strings are the keys used in the document and are independent of the member names, so a
// member can be renamed freely but a key cannot.
template <> struct DocumentRecord<ResolutionOverride> {
    static constexpr std::string_view Name = "Lumora.Game.Common.ResolutionOverride";

    static void Map(FieldMap& fields, ResolutionOverride& entry) {
        fields("name", entry.name)("width", entry.width)("height", entry.height)(
            "zoomLevel", entry.zoomLevel)("canvasScalingMatch", entry.canvasScalingMatch);
    }
};

template <> struct DocumentRecord<IapItem> {
    static constexpr std::string_view Name = "Lumora.Game.Common.IapItem";

    static void Map(FieldMap& fields, IapItem& item) {
        fields("storeId", item.storeId)("numCoins", item.numCoins)("discount", item.discount)(
            "mostPopular", item.mostPopular)("bestValue", item.bestValue)("coinIcon", item.coinIcon);
    }
};

template <> struct DocumentRecord<DailyBonusItem> {
    static constexpr std::string_view Name = "Lumora.Game.Common.DailyBonusItem";

    static void Map(FieldMap& fields, DailyBonusItem& item) {
        fields("type", item.type)("amount", item.amount);
    }
};

// Has the same two keys as DailyBonusItem but is a separate C++ type, so it needs its own record
// and name.
template <> struct DocumentRecord<SpinWheelItem> {
    static constexpr std::string_view Name = "Lumora.Game.Common.SpinWheelItem";

    static void Map(FieldMap& fields, SpinWheelItem& item) {
        fields("type", item.type)("amount", item.amount);
    }
};

// A new setting needs a key here besides its member and its place in the copy constructor. Without
// the key, the value in a document does not reach the field, which keeps its default.
template <> struct DocumentRecord<GameConfiguration> {
    static constexpr std::string_view Name = "Lumora.Game.Common.GameConfiguration";

    static void Map(FieldMap& fields, GameConfiguration& config) {
        fields("maxLives", config.maxLives)("timeToNextLife", config.timeToNextLife)(
            "livesRefillCost", config.livesRefillCost)("initialCoins", config.initialCoins);
        fields("numExtraMoves", config.numExtraMoves)("extraMovesCost", config.extraMovesCost)(
            "extraMovesCostCurrency", config.extraMovesCostCurrency);
        fields("numExtraTime", config.numExtraTime)("extraTimeCost", config.extraTimeCost);
        // The elements of scoreOverrides go through DocumentHierarchy above, as their class
        // varies; the other lists of structs use the DocumentRecord of their element type.
        fields("defaultTileScore", config.defaultTileScore)("scoreOverrides", config.scoreOverrides);
        fields("ingamePowerUpAmount", config.ingamePowerUpAmount)("ingamePowerUpCost",
                                                                  config.ingamePowerUpCost);
        fields("defaultZoomLevel", config.defaultZoomLevel)(
            "defaultCanvasScalingMatch", config.defaultCanvasScalingMatch)("resolutionOverrides",
                                                                           config.resolutionOverrides);
        fields("adsGameIdIos", config.adsGameIdIos)("adsGameIdAndroid", config.adsGameIdAndroid)(
            "adsTestMode", config.adsTestMode)("rewardedAdCoins", config.rewardedAdCoins);
        fields("iapItems", config.iapItems)("dailyBonus", config.dailyBonus);
        fields("spinWheelCost", config.spinWheelCost)(
            "spinWheelCostIncrement", config.spinWheelCostIncrement)("spinWheelItems", config.spinWheelItems);
    }
};

GameConfiguration ReadGameConfigurationDocument(const Json& document, std::vector<std::string>* notes) {
    DocumentReader reader(GameDocumentTypes());
    if (notes != nullptr) {
        reader.CollectNotes();
    }
    // Starts from the constructor's defaults, which remain wherever the document has no value.
    GameConfiguration config;
    reader.ReadRoot(document, config);
    // An entry that failed to read is null too; only a clean read says the document wrote null.
    for (std::size_t i = 0; !reader.Failed() && i < config.scoreOverrides.size(); ++i) {
        // The score lookups would skip a null, but a document may not contain one. Failed() is
        // tested again before the next entry, so the first null ends the loop: if the second and
        // third of three entries are null, the message names scoreOverrides[1].
        if (!config.scoreOverrides[i]) {
            reader.Fail(fmt::format("Configuration scoreOverrides[{}] is null", i));
        }
    }
    // Throws before the notes are copied, so on failure the caller's vector keeps its old
    // contents.
    reader.ThrowIfFailed();
    if (notes != nullptr) {
        *notes = reader.Notes();
    }
    return config;
}

GameConfiguration ReadGameConfiguration(std::string_view text, std::vector<std::string>* notes) {
    DocumentReader reader(GameDocumentTypes());
    const auto document = reader.Parse(text);
    // Has to come before the dereference below, since a failed parse leaves no document to read.
    reader.ThrowIfFailed();
    // The document is read by a second reader made inside this call; the one above serves just for
    // parsing.
    return ReadGameConfigurationDocument(*document, notes);
}

GameConfiguration LoadGameConfiguration() {
    const auto text = Engine::Resources::LoadText("game_configuration");
    if (!text) {
        // A missing resource is an error, not a reason to run on the constructor's defaults.
        throw DocumentError({"The built-in resource \"game_configuration\" does not exist"});
    }
    // `text` outlives the call, so the string_view passed on stays valid while it is parsed. No
    // notes are requested.
    return ReadGameConfiguration(*text);
}

} // namespace Lumora::Game::Common
