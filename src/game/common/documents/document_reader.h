#pragma once

#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumora::Game::Common {

using Json = nlohmann::json;

// Bounds for every document from outside, applied before anything is built from it.
inline constexpr std::size_t MaxDocumentBytes = 4 * 1024 * 1024;
inline constexpr int MaxDocumentDepth = 64;
// A document broken everywhere would otherwise bury its first faults under thousands of lines.
inline constexpr std::size_t MaxDocumentMessages = 100;
// The key of a list entry that names the entry's class.
inline constexpr std::string_view TypeTagKey = "$type";
// The keys of one entry of a map written as an array.
inline constexpr std::string_view MapEntryKey = "Key";
inline constexpr std::string_view MapEntryValue = "Value";

class FieldMap;

// A plain class of a document: its full name (what "$type" would write) and its fields.
//
//   template <> struct DocumentRecord<ResolutionOverride> {
//       static constexpr std::string_view Name = "Lumora.Game.Common.ResolutionOverride";
//       static void Map(FieldMap& fields, ResolutionOverride& value);
//   };
template <class T> struct DocumentRecord;

// A class hierarchy whose list entries name their class with "$type".
//
//   static constexpr std::string_view Name;                        // the base class
//   static std::unique_ptr<B> Create(std::string_view typeName);   // null unless B or a subclass
//   static std::unique_ptr<B> CreateDefault();                     // without "$type"; null if abstract
//   static void Map(FieldMap& fields, B& value);                   // the fields of the dynamic class
template <class B> struct DocumentHierarchy;

template <class T>
concept DocumentRecordType = requires {
    { DocumentRecord<T>::Name } -> std::convertible_to<std::string_view>;
};

template <class T>
concept DocumentHierarchyType = requires {
    { DocumentHierarchy<T>::Name } -> std::convertible_to<std::string_view>;
};

// Maps JSON documents onto the game's classes by field name, collecting every message on the way.
// A read has succeeded only when it produced no message at all, failure or warning alike.
class DocumentReader {
public:
    // knownTypes: every class name a "$type" may write; any other name is unknown.
    explicit DocumentReader(std::span<const std::string_view> knownTypes);

    // Nothing, with the message recorded, when the text is too large, too deep or not JSON.
    std::optional<Json> Parse(std::string_view text);

    template <DocumentRecordType T> void ReadRoot(const Json& document, T& target);

    template <class T> void Read(const Json& value, T& target, const std::string& path);

    void Fail(std::string message);
    // Warnings fail the read too; they are kept apart only in name, as the messages read differently.
    void Warn(std::string message) { Fail(std::move(message)); }
    bool Failed() const { return !_messages.empty(); }
    // The messages so far, with a closing line when some had to be left out.
    std::vector<std::string> Messages() const;
    // Throws DocumentError with the messages when there is any.
    void ThrowIfFailed() const;

    // From now on, keys of the document that no field takes are noted, with their place. The read
    // still ignores them: a note never fails it. Off by default, as the game has no use for them.
    void CollectNotes() { _collectNotes = true; }
    // The notes so far, in document order, with a closing line when some had to be left out.
    std::vector<std::string> Notes() const;

private:
    enum class TagOutcome { Absent, Named, NotAString, Unknown };
    struct TypeTag {
        TagOutcome outcome = TagOutcome::Absent;
        std::string name;
    };

    void ReadInt(const Json& value, std::int32_t& target, const std::string& path);
    void ReadFloat(const Json& value, float& target, const std::string& path);
    void ReadBool(const Json& value, bool& target, const std::string& path);
    void ReadString(const Json& value, std::string& target, const std::string& path);
    std::optional<std::int32_t> ReadEnumValue(const Json& value, const EnumTable& table,
                                              const std::string& path);
    std::optional<std::int32_t> ReadEnumNames(std::string_view text, const EnumTable& table,
                                              const std::string& path);
    std::optional<std::int32_t> CheckEnumValue(std::int64_t value, const EnumTable& table,
                                               const std::string& path);
    bool ExpectObject(const Json& value, const std::string& path);
    bool ExpectArray(const Json& value, const std::string& path);
    void WrongKind(const std::string& path, std::string_view expected, const Json& value);
    TypeTag ReadTypeTag(const Json& object);
    void WarnIgnoredType(std::string_view holderType, std::string_view namedType);
    // An entry that names no class, or names the abstract base itself.
    void FailAbstract(std::string_view baseType, const std::string& path);

    template <DocumentRecordType T> void ReadRecord(const Json& value, T& target, const std::string& path);
    template <DocumentHierarchyType B>
    std::unique_ptr<B> ReadEntry(const Json& value, const std::string& path);
    template <class K, class V>
    void ReadMap(const Json& value, std::unordered_map<K, V>& target, const std::string& path);
    template <class T> void ReadList(const Json& value, std::vector<T>& target, const std::string& path);

    static std::string IndexPath(const std::string& path, std::size_t index);

    // Notes every key of `object` that is not among `known` (nor the type tag), at the place where
    // the object's reading began, so that an object's own keys come before those of its entries.
    void NoteUnknownKeys(const Json& object, std::span<const std::string_view> known, const std::string& path,
                         std::size_t at);
    // Notes one key at position `at` of the notes and moves `at` past it.
    void NoteUnknownKey(std::string_view key, const std::string& path, std::size_t& at);
    std::size_t NotesMark() const { return _notes.size(); }

    std::span<const std::string_view> _knownTypes;
    std::vector<std::string> _messages;
    std::size_t _droppedMessages = 0;
    bool _collectNotes = false;
    std::vector<std::string> _notes;
    std::size_t _droppedNotes = 0;

    friend class FieldMap;
};

// Hands the fields of one JSON object to the reader. A field whose key is absent keeps its value;
// keys that name no field are never read. When the reader collects notes, the map remembers the keys
// it was asked for: they are the fields of the object's class, whatever the document holds.
class FieldMap {
public:
    FieldMap(DocumentReader& reader, const Json& object, const std::string& path)
        : _reader(reader), _object(object), _path(path) {}

    // `key` must outlive the map: the field names are literals of the classes' mappings.
    template <class T> FieldMap& operator()(std::string_view key, T& field) {
        if (_reader._collectNotes) {
            _asked.push_back(key);
        }
        const auto found = _object.find(std::string(key));
        if (found != _object.end()) {
            _reader.Read(*found, field, _path.empty() ? std::string(key) : _path + "." + std::string(key));
        }
        return *this;
    }

    std::span<const std::string_view> Asked() const { return _asked; }

private:
    DocumentReader& _reader;
    const Json& _object;
    const std::string& _path;
    std::vector<std::string_view> _asked;
};

namespace Detail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsUnorderedMap : std::false_type {};
template <class K, class V> struct IsUnorderedMap<std::unordered_map<K, V>> : std::true_type {};
} // namespace Detail

template <DocumentRecordType T> void DocumentReader::ReadRoot(const Json& document, T& target) {
    if (!document.is_object()) {
        WrongKind("", "an object", document);
        return;
    }
    ReadRecord(document, target, "");
}

template <class T> void DocumentReader::Read(const Json& value, T& target, const std::string& path) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        ReadInt(value, target, path);
    } else if constexpr (std::is_same_v<T, float>) {
        ReadFloat(value, target, path);
    } else if constexpr (std::is_same_v<T, bool>) {
        ReadBool(value, target, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(value, target, path);
    } else if constexpr (DescribedEnum<T>) {
        if (const auto number = ReadEnumValue(value, DescribeEnum(T{}), path)) {
            target = static_cast<T>(*number);
        }
    } else if constexpr (Detail::IsVector<T>::value) {
        ReadList(value, target, path);
    } else if constexpr (Detail::IsUnorderedMap<T>::value) {
        ReadMap(value, target, path);
    } else if constexpr (DocumentRecordType<T>) {
        ReadRecord(value, target, path);
    } else {
        static_assert(DocumentRecordType<T>, "no document form for this field type");
    }
}

template <DocumentRecordType T>
void DocumentReader::ReadRecord(const Json& value, T& target, const std::string& path) {
    if (!ExpectObject(value, path)) {
        return;
    }
    const TypeTag tag = ReadTypeTag(value);
    if (tag.outcome == TagOutcome::Unknown) {
        return;
    }
    if (tag.outcome == TagOutcome::Named && tag.name != DocumentRecord<T>::Name) {
        WarnIgnoredType(DocumentRecord<T>::Name, tag.name);
    }
    const std::size_t notesAt = NotesMark();
    FieldMap fields(*this, value, path);
    DocumentRecord<T>::Map(fields, target);
    NoteUnknownKeys(value, fields.Asked(), path, notesAt);
}

template <DocumentHierarchyType B>
std::unique_ptr<B> DocumentReader::ReadEntry(const Json& value, const std::string& path) {
    using Hierarchy = DocumentHierarchy<B>;
    // A null entry stays null; the document's own checks decide whether the list may hold one.
    if (value.is_null()) {
        return nullptr;
    }
    if (!ExpectObject(value, path)) {
        return nullptr;
    }
    const TypeTag tag = ReadTypeTag(value);
    std::unique_ptr<B> entry;
    switch (tag.outcome) {
    case TagOutcome::Unknown:
        return nullptr;
    case TagOutcome::Named:
        entry = Hierarchy::Create(tag.name);
        if (!entry && tag.name == Hierarchy::Name) {
            FailAbstract(Hierarchy::Name, path);
            return nullptr;
        }
        if (!entry) {
            WarnIgnoredType(Hierarchy::Name, tag.name);
        }
        break;
    case TagOutcome::NotAString:
        break;
    case TagOutcome::Absent:
        entry = Hierarchy::CreateDefault();
        if (!entry) {
            FailAbstract(Hierarchy::Name, path);
            return nullptr;
        }
        break;
    }
    // After a warning the entry is read as the list's own class, so that its other faults show too.
    if (!entry) {
        entry = Hierarchy::CreateDefault();
        if (!entry) {
            return nullptr;
        }
    }
    const std::size_t notesAt = NotesMark();
    FieldMap fields(*this, value, path);
    Hierarchy::Map(fields, *entry);
    NoteUnknownKeys(value, fields.Asked(), path, notesAt);
    return entry;
}

template <class T>
void DocumentReader::ReadList(const Json& value, std::vector<T>& target, const std::string& path) {
    if (!ExpectArray(value, path)) {
        return;
    }
    // The one rule for every list of every document: an entry is read afresh, as a new object of
    // its class, and replaces the one at its position whole (a field the entry leaves out takes its
    // class's default, not the replaced entry's value); entries beyond the document's last one stay.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string entryPath = IndexPath(path, i);
        T entry{};
        if constexpr (requires { typename T::element_type; }) {
            static_assert(DocumentHierarchyType<typename T::element_type>);
            entry = ReadEntry<typename T::element_type>(value[i], entryPath);
        } else {
            Read(value[i], entry, entryPath);
        }
        if (i < target.size()) {
            target[i] = std::move(entry);
        } else {
            target.push_back(std::move(entry));
        }
    }
}

template <class K, class V>
void DocumentReader::ReadMap(const Json& value, std::unordered_map<K, V>& target, const std::string& path) {
    static_assert(DescribedEnum<K>, "document maps are keyed by an enumeration");
    const EnumTable& keys = DescribeEnum(K{});
    // Either {"Cross": 3} or [{"Key": "Cross", "Value": 3}]; a key read replaces that key's value only.
    if (value.is_object()) {
        std::size_t notesAt = NotesMark();
        for (const auto& [name, entry] : value.items()) {
            if (name.starts_with('$')) {
                if (name != TypeTagKey) {
                    NoteUnknownKey(name, path, notesAt);
                }
                continue;
            }
            if (const auto key = ReadEnumNames(name, keys, path)) {
                Read(entry, target[static_cast<K>(*key)], path + "." + keys.NameOf(*key));
            }
        }
        return;
    }
    if (!value.is_array()) {
        WrongKind(path, "an object or an array of {\"Key\", \"Value\"} objects", value);
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string entryPath = IndexPath(path, i);
        const Json& entry = value[i];
        if (!ExpectObject(entry, entryPath)) {
            continue;
        }
        static constexpr std::string_view entryFields[] = {MapEntryKey, MapEntryValue};
        NoteUnknownKeys(entry, entryFields, entryPath, NotesMark());
        const auto keyField = entry.find(std::string(MapEntryKey));
        const auto valueField = entry.find(std::string(MapEntryValue));
        if (keyField == entry.end() || valueField == entry.end()) {
            Fail(fmt::format("Field {} must hold both \"{}\" and \"{}\"", entryPath, MapEntryKey,
                             MapEntryValue));
            continue;
        }
        if (const auto key = ReadEnumValue(*keyField, keys, fmt::format("{}.{}", entryPath, MapEntryKey))) {
            Read(*valueField, target[static_cast<K>(*key)], fmt::format("{}.{}", entryPath, MapEntryValue));
        }
    }
}

} // namespace Lumora::Game::Common
