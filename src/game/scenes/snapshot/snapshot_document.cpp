/*
 * Turns a SnapshotData into a JSON document and reads such a document back, checking each value on
 * the way in. Writing is a plain mapping, while reading goes section by section through Fields,
 * which records the members asked for so that NoOthers can refuse the rest, and through small
 * readers that check type and range before a value is stored. A failed check ends in Fail, which
 * throws InvalidSnapshot with the dotted path of the field, so a caller never receives a half-read
 * result. Some sections depend on earlier ones: due frames are compared with the run's frame, and
 * cell positions with the board's width and height. Names, optional members and nulls must match
 * between each writer and its reader, or a written snapshot will not read back.
 */
#include "game/scenes/snapshot/snapshot_document.h"

#include "engine/json_limits.h"
#include "engine/key_value_store.h"
#include "engine/random.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enum_names.h"
#include "game/scenes/snapshot/snapshot_error.h"

#include <cmath>
#include <limits>
#include <set>

namespace Lumora::Game::Scenes {

using Json = nlohmann::json;
using Common::TileKind;

namespace {

// Bounds of what a snapshot may say before anything is built from it.
constexpr int MaxSide = 64;
// Applies to the level text and the configuration text separately, so a document may carry up to
// this much of each.
constexpr std::size_t MaxDocumentText = 4 * 1024 * 1024;
// Frames of simulated time: far beyond any game, well inside exact doubles.
constexpr std::uint64_t MaxFrame = std::uint64_t{1} << 40;
// An inclusive limit, shared by the layer of a tile, the layer in a cell's level data and the
// cell's element layer.
constexpr int MaxLayer = 64;

// The classes ReadTileKind can recognise. A class that WriteTile can write but that is absent here
// would produce snapshots the reader refuses, so a new tile class needs an entry here as well as a
// case in both tile switches.
constexpr TileKind AllKinds[] = {TileKind::Candy,       TileKind::StripedCandy, TileKind::WrappedCandy,
                                 TileKind::ColorBomb,   TileKind::WoodenCrate,  TileKind::Sand,
                                 TileKind::Unbreakable, TileKind::PotSprout,    TileKind::Collectable,
                                 TileKind::PotFlower};

// Marked noreturn because callers rely on it: ReadTileKind ends in a call to this with no return
// after it, and the other readers go on to use values that are valid only if the check before did
// not fail.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw InvalidSnapshot("snapshot field " + path + ": " + problem);
}

// The JSON library's own word for the value's type, such as "null", "array" or "number", used to
// say what was found in place of what was wanted.
std::string TypeName(const Json& value) {
    return value.type_name();
}

// The members of one object of the document, each asked for once; what is left over is refused.
class Fields {
public:
    // Keeps a pointer to the value and not a copy, so the document must outlive this object. The
    // type is checked first because the lookups below assume an object.
    Fields(const Json& value, std::string path) : path_(std::move(path)) {
        if (!value.is_object()) {
            Fail(path_, "must be an object, not " + TypeName(value));
        }
        object_ = &value;
    }

    // The document's root has an empty path, so its members are named without a leading dot:
    // "board" at the root, then "board.width" one level down.
    std::string PathOf(const char* name) const { return path_.empty() ? name : path_ + "." + name; }

    // Refuses an absent member but accepts one that is null; the type is left to the reader that
    // gets the value. The reference points into the document.
    const Json& Need(const char* name) {
        const auto found = object_->find(name);
        if (found == object_->end()) {
            Fail(PathOf(name), "is missing");
        }
        seen_.insert(name);
        return *found;
    }

    // Null or absent reads as nothing.
    const Json* Maybe(const char* name) {
        // A member that is present but null still counts as seen, so NoOthers accepts it. Callers
        // that want null to be written out explicitly follow an empty result with Need, which
        // passes for null and fails for an absent member.
        const auto found = object_->find(name);
        if (found == object_->end()) {
            return nullptr;
        }
        seen_.insert(name);
        return found->is_null() ? nullptr : &*found;
    }

    // Must come after every Need and Maybe on the same object, since a member not yet asked for
    // looks the same as an unknown one. It reports the first leftover it meets, with the key
    // quoted because that text comes from the document.
    void NoOthers() const {
        for (const auto& [key, value] : object_->items()) {
            if (seen_.count(key) == 0) {
                Fail(path_.empty() ? Engine::QuoteForMessage(key)
                                   : path_ + "." + Engine::QuoteForMessage(key),
                     "is not a field of a snapshot");
            }
        }
    }

private:
    // Not owned. The constructor sets it for every object that gets built, since a value of
    // another type throws there.
    const Json* object_ = nullptr;
    std::string path_;
    std::set<std::string> seen_;
};

// Both bounds are inclusive. A number stored as floating point is refused even when it has no
// fraction, so 3.0 does not pass for 3.
std::int64_t ReadInt(const Json& value, const std::string& path, std::int64_t low, std::int64_t high) {
    std::int64_t number = 0;
    // The JSON library keeps unsigned and signed integers apart, and its parser stores
    // non-negative ones as unsigned. Those are compared with the largest int64 before the cast,
    // because a larger value would turn negative and could then slip under the upper bound.
    if (value.is_number_unsigned()) {
        const auto unsignedNumber = value.get<std::uint64_t>();
        if (unsignedNumber > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(path, "must be at most " + std::to_string(high));
        }
        number = static_cast<std::int64_t>(unsignedNumber);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else {
        Fail(path, "must be a whole number, not " + TypeName(value));
    }
    if (number < low || number > high) {
        Fail(path, "must be from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                       std::to_string(number));
    }
    return number;
}

// The parameter types keep both bounds inside int32, so the narrowing cast cannot lose anything.
// Callers that pass no bounds accept negative numbers too.
std::int32_t ReadInt32(const Json& value, const std::string& path, std::int32_t low = INT32_MIN,
                       std::int32_t high = INT32_MAX) {
    return static_cast<std::int32_t>(ReadInt(value, path, low, high));
}

std::uint64_t ReadUnsigned(const Json& value, const std::string& path, std::uint64_t high) {
    // Accepts both integer storage forms: a document built in memory may hold 5 as a signed
    // number, while a parsed one holds it as unsigned. The sign is tested before the conversion
    // below, which would otherwise turn -1 into a huge value.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
        Fail(path, "must be a whole number of 0 or more, not " + TypeName(value));
    }
    const auto number = value.get<std::uint64_t>();
    if (number > high) {
        Fail(path, "must be at most " + std::to_string(high) + ", not " + std::to_string(number));
    }
    return number;
}

bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) {
        Fail(path, "must be true or false, not " + TypeName(value));
    }
    return value.get<bool>();
}

// The length is checked on a reference into the document, so an overlong text is refused before it
// is copied.
std::string ReadString(const Json& value, const std::string& path, std::size_t maxLength) {
    if (!value.is_string()) {
        Fail(path, "must be a string, not " + TypeName(value));
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > maxLength) {
        Fail(path, "is " + std::to_string(text.size()) + " characters long, more than the " +
                       std::to_string(maxLength) + " allowed");
    }
    return text;
}

double ReadSeconds(const Json& value, const std::string& path) {
    // The frame limit expressed in seconds at 60 frames per second: 2^40 / 60 is about
    // 18,325,193,796. The message shows it cut to a whole number.
    constexpr double MaxSeconds = static_cast<double>(MaxFrame) / 60.0;
    // The type test must come first, because get<double> on something that is not a number throws
    // the library's own exception and not InvalidSnapshot. The finite test is needed for NaN,
    // which would pass both range comparisons; a document built in memory can hold one.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
        value.get<double>() > MaxSeconds) {
        Fail(path, "must be a number of seconds from 0 to " +
                       std::to_string(static_cast<std::uint64_t>(MaxSeconds)));
    }
    return value.get<double>();
}

// Enumerations travel by name, looked up in the table that describes E, so a number is refused
// even if it equals a member's value. The name must be one that FindName finds; otherwise the
// message quotes it along with the table's type name.
template <Common::DescribedEnum E> E ReadEnum(const Json& value, const std::string& path) {
    const Common::EnumTable& table = Common::DescribeEnum(E{});
    if (!value.is_string()) {
        Fail(path, "must be the name of a " + std::string(table.typeName) + ", not " + TypeName(value));
    }
    const Common::EnumMember* member = table.FindName(value.get_ref<const std::string&>());
    if (member == nullptr) {
        Fail(path, Engine::QuoteForMessage(value.get_ref<const std::string&>()) + " is no " +
                       std::string(table.typeName));
    }
    return static_cast<E>(member->value);
}

// Tile classes have their own name function, so this compares against each entry of AllKinds
// instead of using ReadEnum. The comparison is exact, including case.
TileKind ReadTileKind(const Json& value, const std::string& path) {
    if (value.is_string()) {
        for (const TileKind kind : AllKinds) {
            if (Common::TileKindName(kind) == value.get_ref<const std::string&>()) {
                return kind;
            }
        }
        Fail(path, Engine::QuoteForMessage(value.get_ref<const std::string&>()) + " is no tile class");
    }
    Fail(path, "must be the name of a tile class, not " + TypeName(value));
}

// ---- counts keyed by an enumeration's names ----

template <Common::DescribedEnum E, std::size_t N>
Json WriteCounts(const std::array<std::int32_t, N>& counts) {
    // The array index is taken as the enum value, so members 0 to N - 1 must exist and have
    // distinct names; two members sharing a name would overwrite one another.
    Json object = Json::object();
    for (std::size_t i = 0; i < N; ++i) {
        object[Common::EnumName(static_cast<E>(i))] = counts[i];
    }
    return object;
}

template <Common::DescribedEnum E, std::size_t N>
Json WriteCounts(const std::array<std::optional<std::int32_t>, N>& counts) {
    Json object = Json::object();
    for (std::size_t i = 0; i < N; ++i) {
        // An unset count is left out altogether, which keeps it distinct from a count of 0 when
        // the object is read back.
        if (counts[i]) {
            object[Common::EnumName(static_cast<E>(i))] = *counts[i];
        }
    }
    return object;
}

// Fills only the entries named in the object and leaves the others as they were, so the caller
// should pass an array whose entries are still unset. An empty object is accepted and changes
// nothing.
template <Common::DescribedEnum E, std::size_t N>
void ReadCounts(const Json& value, const std::string& path,
                std::array<std::optional<std::int32_t>, N>& counts) {
    if (!value.is_object()) {
        Fail(path, "must be an object of counts by name, not " + TypeName(value));
    }
    for (const auto& [key, count] : value.items()) {
        // The key is wrapped in a JSON string so that ReadEnum can check it like any other name; "
        // key" in the path shows that the name is wrong and not its count.
        const E member = ReadEnum<E>(Json(key), path + " key");
        const auto index = static_cast<std::size_t>(member);
        // An enumeration may have more members than the array has counters. A negative member
        // value becomes very large in the cast to size_t, so this one comparison also stops it
        // from being used as an index.
        if (index >= N) {
            Fail(path + "." + key, "is not counted here");
        }
        counts[index] = ReadInt32(count, path + "." + key, 0);
    }
}

// For counters that must all be present. Reading into optionals first lets a missing name be told
// from a count of 0, after which each of the N names is demanded in index order.
template <Common::DescribedEnum E, std::size_t N>
void ReadCounts(const Json& value, const std::string& path, std::array<std::int32_t, N>& counts) {
    std::array<std::optional<std::int32_t>, N> read{};
    ReadCounts<E>(value, path, read);
    for (std::size_t i = 0; i < N; ++i) {
        if (!read[i]) {
            Fail(path + "." + Common::EnumName(static_cast<E>(i)), "is missing");
        }
        counts[i] = *read[i];
    }
}

// ---- cells ----

Json WriteCellList(const std::vector<int>& cells, int width) {
    Json list = Json::array();
    for (const int index : cells) {
        // Splits a cell index into column and row: on a board 9 wide, index 21 becomes [3, 2].
        // ReadCellList reverses it with 3 + 2 * 9 = 21. The width must not be 0 when the list has
        // entries.
        list.push_back({index % width, index / width});
    }
    return list;
}

// Width and height must already be checked by the caller, since they bound both the list's length
// and each coordinate. The order of the list is kept, repeated cells included, and an empty list
// is accepted.
std::vector<int> ReadCellList(const Json& value, const std::string& path, int width, int height) {
    if (!value.is_array()) {
        Fail(path, "must be a list of cells [x, y], not " + TypeName(value));
    }
    if (value.size() > static_cast<std::size_t>(width * height)) {
        Fail(path, "lists more cells than the board has");
    }
    std::vector<int> cells;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const Json& cell = value[i];
        // The size is tested before indexing because the library does not check the index when it
        // reads from a const array.
        if (!cell.is_array() || cell.size() != 2) {
            Fail(at, "must be a cell [x, y]");
        }
        // x and y are checked separately, not just the combined index. On a board 9 wide, [10, 0]
        // would otherwise become index 10, which is the cell [1, 1].
        const int x = ReadInt32(cell[0], at + " x", 0, width - 1);
        const int y = ReadInt32(cell[1], at + " y", 0, height - 1);
        cells.push_back(x + y * width);
    }
    return cells;
}

// Writes only the members that mean something for the tile's class. ReadTile asks for the same set
// and refuses extra ones, so the two switches must change together.
Json WriteTile(const SnapshotData::TileState& tile) {
    const auto kind = static_cast<TileKind>(tile.kind);
    Json object = {{"class", std::string(Common::TileKindName(kind))}};
    switch (kind) {
    case TileKind::StripedCandy:
        object["direction"] = Common::EnumName(tile.direction);
        // A striped candy has a colour as well as a direction, so it goes on into the case for
        // coloured candies.
        [[fallthrough]];
    case TileKind::Candy:
    case TileKind::WrappedCandy:
        object["color"] = Common::EnumName(tile.color);
        break;
    case TileKind::WoodenCrate:
    case TileKind::Sand:
    case TileKind::Unbreakable:
    case TileKind::PotSprout:
        object["type"] = Common::EnumName(tile.blockType);
        break;
    case TileKind::Collectable:
    case TileKind::PotFlower:
        object["type"] = Common::EnumName(tile.collectableType);
        break;
    case TileKind::ColorBomb:
        break;
    }
    object["layer"] = tile.layer;
    object["layered"] = tile.layered;
    return object;
}

// The block type a block class stands for, and the collectable a collectable class may be.
Common::SpecialBlockType BlockTypeOf(TileKind kind) {
    // ReadTile calls this only for the four block classes, so the default stands for the wooden
    // crate there. A new block class without its own case would be taken for a crate, and its own
    // type would be refused.
    switch (kind) {
    case TileKind::Sand:
        return Common::SpecialBlockType::Sand;
    case TileKind::Unbreakable:
        return Common::SpecialBlockType::Unbreakable;
    case TileKind::PotSprout:
        return Common::SpecialBlockType::PotSprout;
    default:
        return Common::SpecialBlockType::WoodenCrate;
    }
}

SnapshotData::TileState ReadTile(const Json& value, const std::string& path) {
    Fields fields(value, path);
    SnapshotData::TileState tile;
    // The class is read first because it decides which other members are asked for. A member
    // belonging to another class, such as "color" on a colour bomb, is never asked for and so is
    // refused by NoOthers at the end.
    const TileKind kind = ReadTileKind(fields.Need("class"), fields.PathOf("class"));
    tile.kind = static_cast<int>(kind);
    switch (kind) {
    case TileKind::StripedCandy:
        tile.direction =
            ReadEnum<Common::StripeDirection>(fields.Need("direction"), fields.PathOf("direction"));
        [[fallthrough]];
    case TileKind::Candy:
    case TileKind::WrappedCandy:
        tile.color = ReadEnum<Common::CandyColor>(fields.Need("color"), fields.PathOf("color"));
        break;
    case TileKind::WoodenCrate:
    case TileKind::Sand:
    case TileKind::Unbreakable:
    case TileKind::PotSprout:
        tile.blockType = ReadEnum<Common::SpecialBlockType>(fields.Need("type"), fields.PathOf("type"));
        // Class and block type say the same thing twice for blocks, so a pair such as class Sand
        // with the type of a crate is refused here instead of yielding a tile that contradicts
        // itself.
        if (tile.blockType != BlockTypeOf(kind)) {
            Fail(fields.PathOf("type"),
                 "is not the block of class " + std::string(Common::TileKindName(kind)));
        }
        break;
    case TileKind::Collectable:
    case TileKind::PotFlower:
        tile.collectableType = ReadEnum<Common::CollectableType>(fields.Need("type"), fields.PathOf("type"));
        // Both sides must agree: a pot flower tile must have the pot flower type, and a plain
        // collectable may have any type but that one. Comparing the two truth values catches a
        // mismatch in either direction.
        if ((kind == TileKind::PotFlower) != (tile.collectableType == Common::CollectableType::PotFlower)) {
            Fail(fields.PathOf("type"), "does not go with class " + std::string(Common::TileKindName(kind)));
        }
        break;
    case TileKind::ColorBomb:
        break;
    }
    tile.layer = ReadInt32(fields.Need("layer"), fields.PathOf("layer"), 0, MaxLayer);
    tile.layered = ReadBool(fields.Need("layered"), fields.PathOf("layered"));
    fields.NoOthers();
    return tile;
}

Json WriteCell(const SnapshotData::Cell& cell) {
    Json level = {{"elementType", Common::EnumName(cell.level.elementType)},
                  {"layer", cell.level.layer},
                  {"layered", cell.level.layered}};
    // The candy type is left out when unset, while an absent tile or element layer is written as
    // an explicit null. ReadCell follows the same split.
    if (cell.level.candyType) {
        level["candy"] = Common::EnumName(*cell.level.candyType);
    }
    return {{"level", std::move(level)},
            {"tile", cell.tile ? WriteTile(*cell.tile) : Json(nullptr)},
            {"elementLayer", cell.elementLayer ? Json(*cell.elementLayer) : Json(nullptr)}};
}

SnapshotData::Cell ReadCell(const Json& value, const std::string& path) {
    Fields fields(value, path);
    SnapshotData::Cell cell;
    Fields level(fields.Need("level"), fields.PathOf("level"));
    cell.level.elementType =
        ReadEnum<Common::ElementType>(level.Need("elementType"), level.PathOf("elementType"));
    cell.level.layer = ReadInt32(level.Need("layer"), level.PathOf("layer"), 0, MaxLayer);
    cell.level.layered = ReadBool(level.Need("layered"), level.PathOf("layered"));
    if (const Json* candy = level.Maybe("candy")) {
        cell.level.candyType = ReadEnum<Common::CandyType>(*candy, level.PathOf("candy"));
    }
    level.NoOthers();
    // An empty cell must say "tile": null. The Need in the other branch refuses a cell that does
    // not mention its tile at all, so a forgotten member is not mistaken for an empty cell.
    if (const Json* tile = fields.Maybe("tile")) {
        cell.tile = ReadTile(*tile, fields.PathOf("tile"));
    } else {
        (void)fields.Need("tile");
    }
    if (const Json* layer = fields.Maybe("elementLayer")) {
        cell.elementLayer = ReadInt32(*layer, fields.PathOf("elementLayer"), 0, MaxLayer);
    }
    // An element layer must be present exactly when the cell's level data names an element; a
    // layer of 0 counts as present. This check also covers an absent member, which is why no Need
    // follows the Maybe above: leaving it out is accepted for a cell without an element.
    if ((cell.level.elementType != Common::ElementType::None) != cell.elementLayer.has_value()) {
        Fail(fields.PathOf("elementLayer"), cell.elementLayer ? "is given for a cell without an element"
                                                              : "is missing for a cell with an element");
    }
    fields.NoOthers();
    return cell;
}

// ---- timers ----

Json WriteTimer(const std::optional<SnapshotData::Timer>& timer) {
    // A timer that is not running is written as null and not left out, because ReadTimer demands
    // the member.
    if (!timer) {
        return nullptr;
    }
    return {{"dueFrame", timer->dueFrame}, {"rank", timer->rank}};
}

// Takes the enclosing Fields by reference so that the lookup is recorded there and the caller's
// NoOthers accepts the name.
std::optional<SnapshotData::Timer> ReadTimer(Fields& timers, const char* name, std::uint64_t frame) {
    const Json* value = timers.Maybe(name);
    if (value == nullptr) {
        (void)timers.Need(name);
        return std::nullopt;
    }
    Fields fields(*value, timers.PathOf(name));
    SnapshotData::Timer timer;
    timer.dueFrame = ReadUnsigned(fields.Need("dueFrame"), fields.PathOf("dueFrame"), MaxFrame);
    // A timer due at the current frame or earlier is refused, so with the snapshot at frame 100
    // the earliest accepted due frame is 101.
    if (timer.dueFrame <= frame) {
        Fail(fields.PathOf("dueFrame"), "must come after the snapshot's frame " + std::to_string(frame));
    }
    timer.rank = ReadUnsigned(fields.Need("rank"), fields.PathOf("rank"), 1u << 20);
    fields.NoOthers();
    return timer;
}

// These three names are the ones ReadSnapshotDocument compares against. The return after the
// switch serves None and also gives a name for any value outside the enumeration.
const char* BridgeName(SnapshotData::Bridge bridge) {
    switch (bridge) {
    case SnapshotData::Bridge::Standalone:
        return "standalone";
    case SnapshotData::Bridge::Host:
        return "host";
    case SnapshotData::Bridge::None:
        break;
    }
    return "none";
}

} // namespace

// Does no checking of its own: values outside the reader's limits are written as they are and
// refused only on reading.
Json WriteSnapshotDocument(const SnapshotData& data) {
    Json settings = Json::object();
    // A JSON object has one value per key, so if a key came up twice the later value would win.
    // The library's default object is sorted by key, so reading gives the settings back in key
    // order, whatever their order here.
    for (const auto& [key, value] : data.settings) {
        settings[key] = value;
    }
    Json cells = Json::array();
    for (const auto& cell : data.cells) {
        cells.push_back(WriteCell(cell));
    }
    Json owed = Json::array();
    for (const auto type : data.collectablesOwed) {
        owed.push_back(Common::EnumName(type));
    }
    // The library turns a braced list into an object only when each entry is a pair starting with
    // a string, and into an array otherwise. That is why {"screen", {width, height}} holds an
    // array of two numbers while "run" holds an object. The level and configuration go in as
    // strings of text, not as nested JSON.
    Json document = {
        {"format", SnapshotData::Format},
        {"version", SnapshotData::Version},
        {"run",
         {{"scene", data.gameScene ? "game" : "board"},
          {"level", data.levelDocument ? Json(*data.levelDocument) : Json(nullptr)},
          {"builtInLevel", data.builtInLevel},
          {"config", data.configDocument ? Json(*data.configDocument) : Json(nullptr)},
          {"seed", data.seed},
          {"screen", {data.screenWidth, data.screenHeight}},
          {"frame", data.frame}}},
        {"random", {{"game", data.gameRandom}, {"shuffle", data.shuffleRandom}}},
        {"settings", std::move(settings)},
        {"bridge",
         {{"kind", BridgeName(data.bridge)},
          {"level", data.standaloneLevel},
          {"maxConsecutiveCascades", data.maxConsecutiveCascades},
          {"movesMade", data.movesMade},
          {"powerupsConsumed", data.powerupsConsumed}}},
        {"game",
         {{"lastSelectedLevel", data.lastSelectedLevel},
          {"unlockedNextLevel", data.unlockedNextLevel},
          {"playerActed", data.playerActed},
          {"livesRefill", data.livesRefill ? Json{{"dueFrame", data.livesRefill->dueFrame},
                                                  {"lifeTime", data.livesRefill->lifeTime}}
                                           : Json(nullptr)},
          {"startTime", data.startTime},
          {"assumeGoalsAreComplete", data.assumeGoalsAreComplete}}},
        {"input",
         {{"pointer", {data.pointerX, data.pointerY}},
          {"drag", data.drag},
          {"selected",
           data.selected
               ? Json{{"cell", {data.selected->cell % data.width, data.selected->cell / data.width}},
                      {"onBoard", data.selected->onBoard}}
               : Json(nullptr)}}},
        {"board",
         {{"width", data.width},
          {"height", data.height},
          {"cells", std::move(cells)},
          {"limit", data.currentLimit},
          {"consecutiveCascades", data.consecutiveCascades},
          {"explodedSand", data.explodedSand},
          {"consumedLife", data.consumedLife},
          {"consumedBoosters", data.consumedBoosters},
          {"startedSwaps", data.startedSwaps},
          {"specialCandiesOnBoardOnGameFinish", data.specialCandiesOnBoardOnGameFinish},
          {"hint", WriteCellList(data.hint, data.width)},
          {"potFlowers", WriteCellList(data.potFlowers, data.width)},
          {"collectablesOwed", std::move(owed)}}},
        {"gameState",
         {{"score", data.score},
          {"collectedCandies", WriteCounts<Common::CandyColor>(data.collectedCandies)},
          {"collectedElements", WriteCounts<Common::ElementType>(data.collectedElements)},
          {"collectedSpecialBlocks", WriteCounts<Common::SpecialBlockType>(data.collectedSpecialBlocks)},
          {"collectedCollectables", WriteCounts<Common::CollectableType>(data.collectedCollectables)},
          {"elementsInBoard", WriteCounts<Common::ElementType>(data.elementsInBoard)},
          {"specialBlocksInBoard", WriteCounts<Common::SpecialBlockType>(data.specialBlocksInBoard)}}},
        {"timers",
         {{"countdown", WriteTimer(data.countdown)},
          {"hint", WriteTimer(data.hintTimer)},
          {"noMoves", WriteTimer(data.noMovesTimer)}}},
    };
    // Added only when there is host data; the reader treats an absent or null "host" as none.
    if (data.host) {
        document["host"] = *data.host;
    }
    return document;
}

SnapshotData ReadSnapshotDocument(const Json& document) {
    SnapshotData data;
    Fields top(document, "");
    // Format and version are checked before anything else, so a document of another version is
    // refused with a message about its version and not about some field that differs.
    const Json& format = top.Need("format");
    if (!format.is_string() || format.get_ref<const std::string&>() != SnapshotData::Format) {
        Fail("format", std::string("must be \"") + SnapshotData::Format + "\"");
    }
    const auto version = ReadInt(top.Need("version"), "version", 0, INT32_MAX);
    if (version != SnapshotData::Version) {
        Fail("version", std::to_string(version) + " is not read by this build, which reads version " +
                            std::to_string(SnapshotData::Version));
    }

    {
        Fields run(top.Need("run"), "run");
        const std::string scene = ReadString(run.Need("scene"), run.PathOf("scene"), 16);
        if (scene != "game" && scene != "board") {
            Fail(run.PathOf("scene"), "must be \"game\" or \"board\"");
        }
        data.gameScene = scene == "game";
        if (const Json* level = run.Maybe("level")) {
            data.levelDocument = ReadString(*level, run.PathOf("level"), MaxDocumentText);
        }
        data.builtInLevel = ReadInt32(run.Need("builtInLevel"), run.PathOf("builtInLevel"), 0);
        // The built-in level number must be present in either case, but 0 is accepted only
        // together with a level document, since otherwise nothing would say which level to build.
        if (!data.levelDocument && data.builtInLevel < 1) {
            Fail(run.PathOf("builtInLevel"), "must name a built-in level when no level document is given");
        }
        if (const Json* config = run.Maybe("config")) {
            data.configDocument = ReadString(*config, run.PathOf("config"), MaxDocumentText);
        }
        // The seed may use all 64 bits, so only its type and sign can be refused here.
        data.seed = ReadUnsigned(run.Need("seed"), run.PathOf("seed"), UINT64_MAX);
        const Json& screen = run.Need("screen");
        if (!screen.is_array() || screen.size() != 2) {
            Fail(run.PathOf("screen"), "must be [width, height]");
        }
        data.screenWidth = ReadInt32(screen[0], run.PathOf("screen") + " width", 1, 16384);
        data.screenHeight = ReadInt32(screen[1], run.PathOf("screen") + " height", 1, 16384);
        data.frame = ReadUnsigned(run.Need("frame"), run.PathOf("frame"), MaxFrame);
        run.NoOthers();
    }
    {
        Fields random(top.Need("random"), "random");
        // A scratch generator used only to try out the state strings; its own seed does not
        // matter. What is kept in the data is the text, not the generator.
        Engine::Random probe(0);
        for (auto [name, target] :
             {std::pair{"game", &data.gameRandom}, std::pair{"shuffle", &data.shuffleRandom}}) {
            *target = ReadString(random.Need(name), random.PathOf(name), 128);
            // RestoreState reports a malformed state with std::invalid_argument. Turning that into
            // Fail gives the caller the same exception type as for any other bad field, with the
            // name of the random source at fault.
            try {
                probe.RestoreState(*target);
            } catch (const std::invalid_argument& error) {
                Fail(random.PathOf(name), error.what());
            }
        }
        random.NoOthers();
    }
    {
        const Json& settings = top.Need("settings");
        if (!settings.is_object()) {
            Fail("settings", "must be an object of whole numbers by key, not " + TypeName(settings));
        }
        // The number of keys and the form of each key are held to the store's own rules, so a
        // snapshot with settings that break them is refused while it is only being read. The
        // values may be any int32, negative ones included.
        if (settings.size() > Engine::KeyValueStore::MaxKeys) {
            Fail("settings", "holds more than " + std::to_string(Engine::KeyValueStore::MaxKeys) + " keys");
        }
        for (const auto& [key, value] : settings.items()) {
            if (const auto problem = Engine::KeyValueStore::KeyProblem(key)) {
                Fail("settings key " + Engine::QuoteForMessage(key), *problem);
            }
            data.settings.emplace_back(key, ReadInt32(value, "settings." + key));
        }
    }
    {
        Fields bridge(top.Need("bridge"), "bridge");
        const std::string kind = ReadString(bridge.Need("kind"), bridge.PathOf("kind"), 16);
        if (kind == "standalone") {
            data.bridge = SnapshotData::Bridge::Standalone;
        } else if (kind == "host") {
            data.bridge = SnapshotData::Bridge::Host;
        } else if (kind == "none") {
            data.bridge = SnapshotData::Bridge::None;
        } else {
            Fail(bridge.PathOf("kind"), "must be \"standalone\", \"host\" or \"none\"");
        }
        // The level and the counters are required for every kind of bridge, because the writer
        // puts them in whatever the kind.
        data.standaloneLevel = ReadInt32(bridge.Need("level"), bridge.PathOf("level"), 0);
        data.maxConsecutiveCascades =
            ReadInt32(bridge.Need("maxConsecutiveCascades"), bridge.PathOf("maxConsecutiveCascades"), 0);
        data.movesMade = ReadInt32(bridge.Need("movesMade"), bridge.PathOf("movesMade"), 0);
        data.powerupsConsumed =
            ReadInt32(bridge.Need("powerupsConsumed"), bridge.PathOf("powerupsConsumed"), 0);
        bridge.NoOthers();
    }
    // The host part is taken over whole, without looking at its members here, so NoOthers at the
    // top level vouches only for its name.
    if (const Json* host = top.Maybe("host")) {
        data.host = *host;
    }
    {
        Fields game(top.Need("game"), "game");
        data.lastSelectedLevel = ReadInt32(game.Need("lastSelectedLevel"), game.PathOf("lastSelectedLevel"));
        data.unlockedNextLevel = ReadBool(game.Need("unlockedNextLevel"), game.PathOf("unlockedNextLevel"));
        data.playerActed = ReadBool(game.Need("playerActed"), game.PathOf("playerActed"));
        if (const Json* refill = game.Maybe("livesRefill")) {
            Fields fields(*refill, game.PathOf("livesRefill"));
            SnapshotData::LivesRefill read;
            read.dueFrame = ReadUnsigned(fields.Need("dueFrame"), fields.PathOf("dueFrame"), MaxFrame);
            // As with the timers, the refill must lie strictly after the snapshot's frame, which
            // was read in the "run" section above.
            if (read.dueFrame <= data.frame) {
                Fail(fields.PathOf("dueFrame"), "must come after the snapshot's frame");
            }
            read.lifeTime = ReadSeconds(fields.Need("lifeTime"), fields.PathOf("lifeTime"));
            fields.NoOthers();
            data.livesRefill = read;
        } else {
            (void)game.Need("livesRefill");
        }
        data.startTime = ReadSeconds(game.Need("startTime"), game.PathOf("startTime"));
        data.assumeGoalsAreComplete =
            ReadBool(game.Need("assumeGoalsAreComplete"), game.PathOf("assumeGoalsAreComplete"));
        game.NoOthers();
    }
    {
        Fields board(top.Need("board"), "board");
        // Read before the cells because the two sizes fix how many cells are expected and bound
        // every position read later. With sides of at most 64 the product is at most 4096, so it
        // cannot overflow an int.
        data.width = ReadInt32(board.Need("width"), board.PathOf("width"), 1, MaxSide);
        data.height = ReadInt32(board.Need("height"), board.PathOf("height"), 1, MaxSide);
        const Json& cells = board.Need("cells");
        if (!cells.is_array()) {
            Fail(board.PathOf("cells"), "must be a list of cells, not " + TypeName(cells));
        }
        // The count must match exactly: a board of 9 x 8 needs 72 entries, with cells that hold
        // nothing still listed.
        if (cells.size() != static_cast<std::size_t>(data.width * data.height)) {
            Fail(board.PathOf("cells"), "holds " + std::to_string(cells.size()) + " cells; a board of " +
                                            std::to_string(data.width) + " x " + std::to_string(data.height) +
                                            " has " + std::to_string(data.width * data.height));
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            data.cells.push_back(ReadCell(cells[i], board.PathOf("cells") + "[" + std::to_string(i) + "]"));
        }
        data.currentLimit = ReadInt32(board.Need("limit"), board.PathOf("limit"), 0);
        data.consecutiveCascades =
            ReadInt32(board.Need("consecutiveCascades"), board.PathOf("consecutiveCascades"), 0);
        data.explodedSand = ReadBool(board.Need("explodedSand"), board.PathOf("explodedSand"));
        data.consumedLife = ReadBool(board.Need("consumedLife"), board.PathOf("consumedLife"));
        data.consumedBoosters = ReadBool(board.Need("consumedBoosters"), board.PathOf("consumedBoosters"));
        data.startedSwaps = ReadInt32(board.Need("startedSwaps"), board.PathOf("startedSwaps"), 0);
        data.specialCandiesOnBoardOnGameFinish =
            ReadInt32(board.Need("specialCandiesOnBoardOnGameFinish"),
                      board.PathOf("specialCandiesOnBoardOnGameFinish"), 0);
        data.hint = ReadCellList(board.Need("hint"), board.PathOf("hint"), data.width, data.height);
        data.potFlowers =
            ReadCellList(board.Need("potFlowers"), board.PathOf("potFlowers"), data.width, data.height);
        const Json& owed = board.Need("collectablesOwed");
        if (!owed.is_array()) {
            Fail(board.PathOf("collectablesOwed"), "must be a list of collectable names");
        }
        // Checked before the loop, so an overlong list is refused without reading its names. Order
        // and repeats are kept.
        if (owed.size() > Common::TileFactory::MaxEligibleCollectables) {
            Fail(board.PathOf("collectablesOwed"),
                 "lists more than " + std::to_string(Common::TileFactory::MaxEligibleCollectables) +
                     " collectables");
        }
        for (std::size_t i = 0; i < owed.size(); ++i) {
            data.collectablesOwed.push_back(ReadEnum<Common::CollectableType>(
                owed[i], board.PathOf("collectablesOwed") + "[" + std::to_string(i) + "]"));
        }
        board.NoOthers();
    }
    {
        Fields input(top.Need("input"), "input");
        const Json& pointer = input.Need("pointer");
        // The order of these tests matters: array and size before indexing, number before
        // get<double>, and finite before the range, as NaN would pass the comparison with 1e6.
        // Negative positions are accepted, down to -1e6.
        if (!pointer.is_array() || pointer.size() != 2 || !pointer[0].is_number() ||
            !pointer[1].is_number() || !std::isfinite(pointer[0].get<double>()) ||
            !std::isfinite(pointer[1].get<double>()) || std::abs(pointer[0].get<double>()) > 1e6 ||
            std::abs(pointer[1].get<double>()) > 1e6) {
            Fail(input.PathOf("pointer"), "must be [x, y], two numbers of screen pixels");
        }
        data.pointerX = pointer[0].get<float>();
        data.pointerY = pointer[1].get<float>();
        data.drag = ReadBool(input.Need("drag"), input.PathOf("drag"));
        if (const Json* selected = input.Maybe("selected")) {
            Fields fields(*selected, input.PathOf("selected"));
            // Wraps the single cell in a list so that ReadCellList can apply its checks. An error
            // therefore names the field as "input.selected.cell[0]". A list of one either throws
            // or returns one index, so front() below has an element to return.
            const std::vector<int> cell = ReadCellList(Json::array({fields.Need("cell")}),
                                                       fields.PathOf("cell"), data.width, data.height);
            data.selected = SnapshotData::Selected{
                cell.front(), ReadBool(fields.Need("onBoard"), fields.PathOf("onBoard"))};
            fields.NoOthers();
        } else {
            (void)input.Need("selected");
        }
        input.NoOthers();
    }
    {
        Fields state(top.Need("gameState"), "gameState");
        data.score = ReadInt32(state.Need("score"), state.PathOf("score"), 0);
        // The type of each counter array picks the ReadCounts overload: a plain array demands
        // every name, while an array of optionals lets names be absent and leaves those counts
        // unset.
        ReadCounts<Common::CandyColor>(state.Need("collectedCandies"), state.PathOf("collectedCandies"),
                                       data.collectedCandies);
        ReadCounts<Common::ElementType>(state.Need("collectedElements"), state.PathOf("collectedElements"),
                                        data.collectedElements);
        ReadCounts<Common::SpecialBlockType>(state.Need("collectedSpecialBlocks"),
                                             state.PathOf("collectedSpecialBlocks"),
                                             data.collectedSpecialBlocks);
        ReadCounts<Common::CollectableType>(state.Need("collectedCollectables"),
                                            state.PathOf("collectedCollectables"),
                                            data.collectedCollectables);
        ReadCounts<Common::ElementType>(state.Need("elementsInBoard"), state.PathOf("elementsInBoard"),
                                        data.elementsInBoard);
        ReadCounts<Common::SpecialBlockType>(state.Need("specialBlocksInBoard"),
                                             state.PathOf("specialBlocksInBoard"), data.specialBlocksInBoard);
        state.NoOthers();
    }
    {
        Fields timers(top.Need("timers"), "timers");
        // Each of the three members must be present, null for a timer that is not running, and
        // each is compared with the same snapshot frame.
        data.countdown = ReadTimer(timers, "countdown", data.frame);
        data.hintTimer = ReadTimer(timers, "hint", data.frame);
        data.noMovesTimer = ReadTimer(timers, "noMoves", data.frame);
        timers.NoOthers();
    }
    // Comes last because every section, the optional "host" included, must have been asked for by
    // now; a section added to the format has to be read above this line.
    top.NoOthers();
    return data;
}

} // namespace Lumora::Game::Scenes
