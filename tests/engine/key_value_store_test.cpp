/*
 * Checks what a store of integers by key must do: defaults, replacing, deleting, sorted listing,
 * and which keys it refuses. The same typed tests run against the memory and the file kind through
 * their shared base class, and the limit on the number of keys is then checked on the memory kind
 * alone. A small maker for each kind hides how its store is created, and every test gets a store
 * of its own.
 */
#include "engine/file_key_value_store.h"
#include "engine/key_value_store.h"
#include "engine/log_capture.h"
#include "engine/memory_key_value_store.h"
#include "engine/temp_directory.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace Lumora::Engine {
namespace {

// The behaviour every store shares, run against each kind.
template <typename Store> struct StoreMaker;

template <> struct StoreMaker<MemoryKeyValueStore> {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryKeyValueStore>(); }
};

template <> struct StoreMaker<FileKeyValueStore> {
    // Belongs to the maker, so the directory lasts as long as the maker does.
    Testing::TempDirectory directory;
    std::unique_ptr<KeyValueStore> Make() {
        return std::make_unique<FileKeyValueStore>(directory / "settings.json");
    }
};

template <typename Store> class KeyValueStoreTest : public testing::Test {
protected:
    // Has to be declared before the store: members are built in this order and destroyed in
    // reverse, so the store is created from a finished maker and is gone before the maker's
    // directory.
    StoreMaker<Store> maker;
    std::unique_ptr<KeyValueStore> store = maker.Make();
};

using StoreKinds = testing::Types<MemoryKeyValueStore, FileKeyValueStore>;
// A new kind of store needs an entry in the list and a StoreMaker of its own to be run through all
// the typed tests.
TYPED_TEST_SUITE(KeyValueStoreTest, StoreKinds);

TYPED_TEST(KeyValueStoreTest, MissingKeysReadAsTheDefault) {
    KeyValueStore& store = *this->store;
    EXPECT_EQ(store.GetInt("num_coins"), 0);
    EXPECT_EQ(store.GetInt("num_coins", 500), 500);
    // Reading with a default must not store that default.
    EXPECT_FALSE(store.HasKey("num_coins"));
}

TYPED_TEST(KeyValueStoreTest, StoresAndReplacesValuesOverTheWholeRange) {
    KeyValueStore& store = *this->store;
    // The default of 7 is not among the values, so a write that was lost would show.
    for (const int32_t value : {0, 1, -1, INT32_MAX, INT32_MIN, 500}) {
        store.SetInt("num_coins", value);
        EXPECT_EQ(store.GetInt("num_coins", 7), value);
    }
    // A stored 0 is a value, not a missing key.
    store.SetInt("next_level", 0);
    EXPECT_TRUE(store.HasKey("next_level"));
    EXPECT_EQ(store.GetInt("next_level", 9), 0);
}

TYPED_TEST(KeyValueStoreTest, DeletingForgetsOnlyThatKey) {
    KeyValueStore& store = *this->store;
    store.SetInt("sound_enabled", 1);
    store.SetInt("music_enabled", 1);
    store.DeleteKey("sound_enabled");
    // Deleting a key that was never stored is allowed and changes nothing.
    store.DeleteKey("never_stored");
    EXPECT_FALSE(store.HasKey("sound_enabled"));
    EXPECT_EQ(store.GetInt("sound_enabled", -5), -5);
    EXPECT_TRUE(store.HasKey("music_enabled"));
}

TYPED_TEST(KeyValueStoreTest, AllListsEveryPairSortedByKey) {
    KeyValueStore& store = *this->store;
    // Written out of order and with one key twice, so the listing has to sort, and the second
    // value replaces the first instead of adding a pair.
    store.SetInt("num_powerUps_2", 3);
    store.SetInt("level_stars_12", 2);
    store.SetInt("num_coins", 500);
    store.SetInt("level_stars_12", 3);
    const std::vector<std::pair<std::string, int32_t>> expected{
        {"level_stars_12", 3}, {"num_coins", 500}, {"num_powerUps_2", 3}};
    EXPECT_EQ(store.All(), expected);
}

TYPED_TEST(KeyValueStoreTest, RefusesKeysThatAreEmptyTooLongOrNotPrintable) {
    KeyValueStore& store = *this->store;
    // The key with a zero byte is given its length of 4, since it would otherwise end before that
    // byte and be a valid key.
    const std::string badKeys[] = {"",
                                   std::string(KeyValueStore::MaxKeyLength + 1, 'k'),
                                   "line\nbreak",
                                   std::string("nul\0", 4),
                                   "tab\tkey",
                                   "caf\xC3\xA9",
                                   "del\x7F"};
    for (const auto& key : badKeys) {
        EXPECT_THROW(store.SetInt(key, 1), std::invalid_argument) << testing::PrintToString(key);
        // Only writing throws. Looking up, reading and deleting treat a bad key as one that is
        // missing.
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_EQ(store.GetInt(key, 4), 4);
        store.DeleteKey(key);
    }
    EXPECT_TRUE(store.All().empty());
    // The longest allowed key, with spaces and punctuation, is fine.
    const std::string longest = "a b!~" + std::string(KeyValueStore::MaxKeyLength - 5, 'z');
    // The part before the padding is 5 characters long, so the key has exactly MaxKeyLength.
    store.SetInt(longest, 8);
    EXPECT_EQ(store.GetInt(longest), 8);
}

// The limit lives in the shared base; the file store's own reading of it is tested with files.
TEST(MemoryKeyValueStoreTest, RefusesNewKeysBeyondTheLimitButStillUpdatesOldOnes) {
    MemoryKeyValueStore store;
    for (size_t i = 0; i < KeyValueStore::MaxKeys; ++i) {
        store.SetInt("k" + std::to_string(i), 1);
    }
    EXPECT_THROW(store.SetInt("one_too_many", 1), std::invalid_argument);
    // Updating k0 adds no key and so passes at the limit, while deleting k1 makes room for one new
    // key.
    store.SetInt("k0", 2);
    EXPECT_EQ(store.GetInt("k0"), 2);
    store.DeleteKey("k1");
    store.SetInt("now_there_is_room", 1);
    // One key deleted and one added bring the count back to the limit, and the refused key left no
    // entry.
    EXPECT_EQ(store.All().size(), KeyValueStore::MaxKeys);
}

} // namespace
} // namespace Lumora::Engine
