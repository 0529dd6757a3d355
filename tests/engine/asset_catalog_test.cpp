/*
 * Tests the catalog that builds objects and hands out atlases by id, some frames after they were
 * requested. A request returns an operation at once; when its delay has run out, the catalog
 * builds the instance under the given parent, and the operation then holds the result and runs its
 * callbacks. Instances and atlas references stay counted until they are released. The catalog
 * belongs to the current runtime, so the fixture's tests share nothing, and the tests without the
 * fixture create and end runs of their own.
 */
#include "engine/asset_catalog.h"
#include "engine/log_capture.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;

class AssetCatalogTest : public EngineTest {
protected:
    AssetCatalogTest() {
        // The object is named after the template, "CandyVisual", and not after the id it is
        // registered under, which lets a test tell the two apart.
        catalog.Register("Tiles/Candy", ObjectTemplate{"CandyVisual", [](GameObject& object) {
                                                           object.AddComponent<Sprite>().sprite =
                                                               "candy_blue";
                                                       }});
        catalog.RegisterAtlas("TilesAtlas", SpriteAtlas{"TilesAtlas", {"candy_blue", "candy_red"}});
    }

    // Found through the current runtime, which the base class has set up before this member is
    // initialized.
    AssetCatalog& catalog = AssetCatalog::Current();
    GameObject& holder = scene.CreateObject("holder");
};

TEST_F(AssetCatalogTest, InstanceArrivesAfterTheDelayAsTheLastChildBuiltByTheTemplate) {
    // With a child already there, the new instance has to appear at index 1, which shows that it
    // is added at the end.
    holder.CreateChild("existing");
    catalog.SetLoadDelayFrames(3);
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    std::vector<std::uint64_t> completedAt;
    operation.OnCompleted([&](GameObject* created) {
        ASSERT_NE(created, nullptr);
        // Notes the frame of each call, so the final check covers both the moment, frame 3, and
        // that there was one call.
        completedAt.push_back(frame());
    });
    ASSERT_TRUE(operation.IsValid());
    EXPECT_FALSE(operation.IsDone());
    EXPECT_EQ(operation.Result(), nullptr);
    runtime.RunFrames(2);
    EXPECT_FALSE(operation.IsDone());
    // Still just the existing child: the instance is built when the operation completes, not when
    // it is requested.
    EXPECT_EQ(holder.transform().childCount(), 1u);
    runtime.RunFrame();
    ASSERT_TRUE(operation.IsDone());
    EXPECT_THAT(completedAt, ElementsAre(3u));
    GameObject* created = operation.Result();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name, "CandyVisual");
    EXPECT_EQ(created->parent(), &holder);
    EXPECT_EQ(holder.transform().GetChild(1).gameObject().name, "CandyVisual");
    ASSERT_NE(created->GetComponent<Sprite>(), nullptr);
    EXPECT_EQ(created->GetComponent<Sprite>()->sprite, "candy_blue");
    EXPECT_EQ(catalog.liveInstanceCount(), 1u);
}

TEST_F(AssetCatalogTest, DefaultDelayIsOneFrameAndLateCallbacksRunAtOnce) {
    EXPECT_EQ(catalog.loadDelayFrames(), 1);
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    runtime.RunFrame();
    ASSERT_TRUE(operation.IsDone());
    GameObject* seen = nullptr;
    // The operation is done already and no frame follows, so the callback must run inside
    // OnCompleted itself for the check below to hold.
    operation.OnCompleted([&](GameObject* created) { seen = created; });
    EXPECT_EQ(seen, operation.Result());
    EXPECT_NE(seen, nullptr);
}

TEST_F(AssetCatalogTest, ZeroDelayCompletesInsideTheRequestWithoutAFrame) {
    catalog.SetLoadDelayFrames(0);
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    // Code that uses a delay of 0 may read the result on the next line, but a callback added later
    // then runs during its own registration.
    ASSERT_TRUE(operation.IsDone());
    EXPECT_NE(operation.Result(), nullptr);
}

TEST_F(AssetCatalogTest, OperationsCompleteInRequestOrderAndCallbacksInRegistrationOrder) {
    std::vector<std::string> journalOfCompletions;
    AssetOperation first = catalog.InstantiateAsync("Tiles/Candy", holder);
    first.OnCompleted([&](GameObject*) { journalOfCompletions.push_back("first.a"); });
    first.OnCompleted([&](GameObject*) { journalOfCompletions.push_back("first.b"); });
    AssetOperation second = catalog.InstantiateAsync("Tiles/Candy", holder);
    second.OnCompleted([&](GameObject*) { journalOfCompletions.push_back("second"); });
    // Both loads are due in this frame, so nothing but the order of the requests decides which
    // completes first.
    runtime.RunFrame();
    EXPECT_THAT(journalOfCompletions, ElementsAre("first.a", "first.b", "second"));
    EXPECT_NE(first.Result(), second.Result());
}

TEST_F(AssetCatalogTest, LoadRequestedFromACompletionArrivesOneDelayLater) {
    // Declared ahead of the callback that fills it. Until then it is an empty operation, which
    // IsValid tells apart from one that waits.
    AssetOperation chained;
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    operation.OnCompleted(
        [&](GameObject* created) { chained = catalog.InstantiateAsync("Tiles/Candy", *created); });
    runtime.RunFrame();
    ASSERT_TRUE(chained.IsValid());
    // The new request was made during frame 1 and has a delay of 1, so it is due in frame 2 and
    // must not be served in the pass that is still completing loads.
    EXPECT_FALSE(chained.IsDone());
    runtime.RunFrame();
    ASSERT_TRUE(chained.IsDone());
    EXPECT_EQ(chained.Result()->parent(), operation.Result());
}

TEST_F(AssetCatalogTest, UnknownEntryLogsAnErrorAndCompletesWithoutResult) {
    LogCapture capture(LogLevel::Error, StderrEcho::Silence);
    // A wrong id neither throws nor gives an invalid operation: it waits its delay like any other
    // and then completes with null.
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Missing", holder);
    // Needed because the check inside the callback would go unnoticed if the callback never ran.
    bool called = false;
    operation.OnCompleted([&](GameObject* created) {
        called = true;
        EXPECT_EQ(created, nullptr);
    });
    runtime.RunFrame();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(operation.Result(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tiles/Missing"));
    EXPECT_EQ(holder.transform().childCount(), 0u);
}

TEST_F(AssetCatalogTest, ParentFreedBeforeCompletionCreatesNothingAndCallsNobody) {
    GameObject& doomed = scene.CreateObject("doomed");
    // A delay of 2 leaves a frame in which the destroyed parent is really freed before the load is
    // due.
    catalog.SetLoadDelayFrames(2);
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", doomed);
    bool called = false;
    operation.OnCompleted([&](GameObject*) { called = true; });
    GameObject::Destroy(&doomed);
    runtime.RunFrames(3);
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.Result(), nullptr);
    // Differs from an unknown id, whose callbacks do run, with null. Code that waits for a
    // callback hears nothing when the parent is gone.
    EXPECT_FALSE(called);
    EXPECT_EQ(catalog.liveInstanceCount(), 0u);
}

TEST_F(AssetCatalogTest, ReleaseDestroysOwnInstancesOnlyAndResultForgetsThem) {
    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    catalog.SetLoadDelayFrames(0);
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    // Shares the parent with the instance but was not made by the catalog, so Release must refuse
    // it and leave it alive.
    GameObject& stranger = holder.CreateChild("stranger");
    EXPECT_FALSE(catalog.Release(&stranger));
    EXPECT_FALSE(stranger.IsDestroyed());
    EXPECT_FALSE(catalog.Release(nullptr));
    EXPECT_TRUE(catalog.Release(operation.Result()));
    EXPECT_EQ(catalog.liveInstanceCount(), 0u);
    EXPECT_FALSE(catalog.Release(operation.Result())) << "a second release";
    // Lets the destruction take effect. After it the operation gives null instead of a dangling
    // pointer, and the stranger is the holder's one child.
    runtime.RunFrame();
    EXPECT_EQ(operation.Result(), nullptr);
    EXPECT_EQ(holder.transform().childCount(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "stranger"));
}

TEST_F(AssetCatalogTest, BadRegistrationsAndDelaysAreRefused) {
    EXPECT_THROW(catalog.Register("", ObjectTemplate{"x", [](GameObject&) {}}), std::invalid_argument);
    // The empty braces stand for a template without a function to build the object.
    EXPECT_THROW(catalog.Register("Tiles/Empty", ObjectTemplate{"x", {}}), std::invalid_argument);
    // A refused registration must leave no trace, or a later load would find an entry that cannot
    // be built.
    EXPECT_FALSE(catalog.IsRegistered("Tiles/Empty"));
    EXPECT_THROW(catalog.RegisterAtlas("", SpriteAtlas{}), std::invalid_argument);
    EXPECT_THROW(catalog.SetLoadDelayFrames(-1), std::invalid_argument);
    // One past the largest delay allowed, to test the limit from outside.
    EXPECT_THROW(catalog.SetLoadDelayFrames(AssetCatalog::MaxLoadDelayFrames + 1), std::invalid_argument);
    // The two refused values have left the default in place.
    EXPECT_EQ(catalog.loadDelayFrames(), 1);
}

TEST_F(AssetCatalogTest, EntryIdsListEachRegisteredEntryOnceInOrder) {
    catalog.Register("Popups/Win", ObjectTemplate{"Win", [](GameObject&) {}});
    catalog.Register("Compliments/Good", ObjectTemplate{"Good", [](GameObject&) {}});
    // The same id again replaces the entry, so it is listed once and not twice.
    catalog.Register("Popups/Win", ObjectTemplate{"Win again", [](GameObject&) {}});
    EXPECT_THROW(catalog.Register("Popups/Empty", ObjectTemplate{"x", {}}), std::invalid_argument);
    // The order is that of the ids, not of registration: Tiles/Candy was registered first, by the
    // fixture, and comes last.
    EXPECT_THAT(catalog.EntryIds(), ElementsAre("Compliments/Good", "Popups/Win", "Tiles/Candy"));
}

TEST(AssetCatalogRuntimeTest, RunEndingWithLoadsPendingAndInstancesOutIsQuiet) {
    // Opened before the run and read after it, so it also covers what is logged while the runtime
    // is being destroyed.
    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    {
        Runtime run;
        AssetCatalog& own = AssetCatalog::Current();
        own.Register("Tiles/Candy", ObjectTemplate{"CandyVisual", [](GameObject&) {}});
        own.RegisterAtlas("TilesAtlas", SpriteAtlas{"TilesAtlas", {"candy_blue"}});
        GameObject& parent = run.sceneManager().CreateScene("s").CreateObject("h");
        // With no delay the next two requests complete at once, which leaves an instance and an
        // atlas unreleased at the end of the run.
        own.SetLoadDelayFrames(0);
        (void)own.InstantiateAsync("Tiles/Candy", parent);
        (void)own.LoadAtlasAsync("TilesAtlas");
        // The last request gets a delay that no frame will use up, so it is still pending when the
        // run ends.
        own.SetLoadDelayFrames(2);
        (void)own.InstantiateAsync("Tiles/Candy", parent);
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(AssetCatalogTest, ReregisteringAnAtlasKeepsTheReferencesOfTheOldOne) {
    catalog.SetLoadDelayFrames(0);
    AtlasOperation old = catalog.LoadAtlasAsync("TilesAtlas");
    // The old operation keeps its atlas with one reference, while the id now stands for another
    // atlas that starts at 0.
    catalog.RegisterAtlas("TilesAtlas", SpriteAtlas{"TilesAtlas", {"candy_green"}});
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 0) << "the new atlas is not loaded yet";
    AtlasOperation fresh = catalog.LoadAtlasAsync("TilesAtlas");
    EXPECT_TRUE(fresh.Result()->Contains("candy_green"));
    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    // Must count against the old atlas. If the release went by name, it would take the new one
    // from 1 to 0 while it is still in use.
    catalog.ReleaseAtlas(old.Result());
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 1);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(AssetCatalogRuntimeTest, EachRunHasACatalogOfItsOwn) {
    // Lives outside the block, so the operation outlasts the run and the catalog that would have
    // completed it.
    AssetOperation dropped;
    {
        Runtime first;
        AssetCatalog& catalog = AssetCatalog::Current();
        catalog.Register("e", ObjectTemplate{"e", [](GameObject&) {}});
        GameObject& holder = first.sceneManager().CreateScene("s").CreateObject("h");
        dropped = catalog.InstantiateAsync("e", holder);
    } // the load dies with its run while it waits
    // A load that died with its run stays unfinished for good, and asking it must still work
    // afterwards.
    EXPECT_FALSE(dropped.IsDone());
    Runtime second;
    AssetCatalog& catalog = AssetCatalog::Current();
    // Neither the entry nor any other state of the first run may be found here, which is why "e"
    // is registered again below.
    EXPECT_FALSE(catalog.IsRegistered("e"));
    EXPECT_EQ(catalog.loadDelayFrames(), AssetCatalog::DefaultLoadDelayFrames);
    catalog.Register("e", ObjectTemplate{"e", [](GameObject&) {}});
    GameObject& holder = second.sceneManager().CreateScene("s").CreateObject("h");
    AssetOperation operation = catalog.InstantiateAsync("e", holder);
    second.RunFrame();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.Result()->parent(), &holder);
}

TEST(AssetCatalogRuntimeTest, CatalogWithoutARuntimeIsAClearError) {
    try {
        (void)AssetCatalog::Current();
        FAIL() << "no runtime, yet a catalog";
    } catch (const std::logic_error& error) {
        // The message has to name the class, so that the reader knows which object was asked for
        // without a runtime.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("AssetCatalog"));
    }
}

TEST_F(AssetCatalogTest, AtlasLoadsAreCountedAndReleased) {
    AtlasOperation operation = catalog.LoadAtlasAsync("TilesAtlas");
    // The reference is counted when the load completes and not when it is requested.
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 0);
    runtime.RunFrame();
    ASSERT_TRUE(operation.IsDone());
    ASSERT_NE(operation.Result(), nullptr);
    EXPECT_TRUE(operation.Result()->Contains("candy_red"));
    EXPECT_FALSE(operation.Result()->Contains("candy_green"));
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 1);
    catalog.ReleaseAtlas(operation.Result());
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 0);

    LogCapture capture(LogLevel::Warn, StderrEcho::Silence);
    // One release too many is warned about and leaves the count at 0. At -1, the next load would
    // bring it to 0 and the atlas would seem unused.
    catalog.ReleaseAtlas(operation.Result());
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warn, "TilesAtlas"));
}

TEST_F(AssetCatalogTest, UnknownAtlasCompletesEmptyWithAnError) {
    LogCapture capture(LogLevel::Error, StderrEcho::Silence);
    AtlasOperation operation = catalog.LoadAtlasAsync("Nope");
    // Starts as a real atlas, so that finding null afterwards proves the callback ran.
    AtlasHandle seen = std::make_shared<const SpriteAtlas>();
    operation.OnCompleted([&](AtlasHandle atlas) { seen = atlas; });
    runtime.RunFrame();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
}

TEST_F(AssetCatalogTest, AtlasRequestsReachTheSubscribedAnswerers) {
    std::vector<std::string> asked;
    // RequestAtlas passes the name and the callback on to the subscribers, who answer by calling
    // it. This one answers at once and with null, so an answer is counted without a frame being
    // run.
    Subscription answering = catalog.atlasRequested.Subscribe(
        [&](std::string_view name, const AssetCatalog::AtlasCallback& callback) {
            asked.emplace_back(name);
            callback(nullptr);
        });
    int answers = 0;
    catalog.RequestAtlas("Tiles", [&](AtlasHandle) { ++answers; });
    EXPECT_THAT(asked, ElementsAre("Tiles"));
    EXPECT_EQ(answers, 1);
    // The handler refers to a local list, while the catalog lives on until the fixture is gone, so
    // the subscription is ended here.
    catalog.atlasRequested.Unsubscribe(answering);
}

} // namespace
} // namespace Lumora::Engine::Testing
