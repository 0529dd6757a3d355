/*
 * Checks that an asset request completes only once its load delay has passed and the gate has
 * called its ready callback. The fixture registers one template and one atlas with the current
 * catalog and installs a fake gate that stores each request beside its callback. A test makes
 * requests, releases them by index through Finish, then runs frames and looks at the operations.
 * Finish only reports readiness; the waiting operations are expected to complete in a later frame.
 * The last test builds its own Runtime instead, so that the gate can outlive it.
 */
#include "engine/asset_catalog.h"
#include "engine/asset_gate.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Stands for a window's decoder: keeps every request and finishes one when told.
class FakeDecoder : public AssetGate {
public:
    // A request's place in the held list is the order in which it was made, and that is the index
    // Finish takes.
    struct Held {
        AssetRequest request;
        std::function<void()> ready;
    };
    void Prepare(const AssetRequest& request, std::function<void()> ready) override {
        // Answers from inside Prepare and stores nothing, so held stays empty in this mode and
        // there is nothing to Finish.
        if (readyAtOnce) {
            ready();
            return;
        }
        held.push_back({request, std::move(ready)});
    }
    void Built(std::string_view entryId, GameObject& instance) override {
        built.push_back(std::string(entryId) + ":" + instance.name);
    }
    // Entries are not erased, so indexes stay valid when requests finish out of order. An index
    // past the end throws from at().
    void Finish(std::size_t index) { held.at(index).ready(); }

    bool readyAtOnce = false;
    std::vector<Held> held;
    std::vector<std::string> built;
};

class AssetGateTest : public EngineTest {
protected:
    // The members below are initialised before this body runs and after the EngineTest base is
    // built, so Current() and scene are used only once the base exists.
    AssetGateTest() {
        catalog.Register("Tiles/Candy", ObjectTemplate{"CandyVisual", [](GameObject& object) {
                                                           object.AddComponent<Sprite>().sprite =
                                                               "candy_blue";
                                                       }});
        catalog.RegisterAtlas("TilesAtlas", SpriteAtlas{"TilesAtlas", {"candy_blue", "candy_red"}});
        catalog.SetGate(decoder);
    }

    AssetCatalog& catalog = AssetCatalog::Current();
    // The test keeps its own share, so it can still finish old requests after the catalog's gate
    // has been replaced by null.
    std::shared_ptr<FakeDecoder> decoder = std::make_shared<FakeDecoder>();
    GameObject& holder = scene.CreateObject("holder");
};

TEST_F(AssetGateTest, AnInstanceWaitsPastItsDelayUntilItsPicturesAreDecodedThenCompletesInAFrame) {
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    std::vector<std::uint64_t> completedAt;
    operation.OnCompleted([&](GameObject*) { completedAt.push_back(frame()); });
    ASSERT_EQ(decoder->held.size(), 1u);
    EXPECT_EQ(decoder->held[0].request.kind, AssetRequest::Kind::Instance);
    EXPECT_EQ(decoder->held[0].request.id, "Tiles/Candy");

    runtime.RunFrames(5);
    EXPECT_FALSE(operation.IsDone()) << "the delay alone no longer lets it go";
    EXPECT_EQ(holder.transform().childCount(), 0u);

    decoder->Finish(0);
    EXPECT_FALSE(operation.IsDone()) << "completion happens in a frame, never inside the gate's call";
    runtime.RunFrame();
    ASSERT_TRUE(operation.IsDone());
    // Five frames passed while the gate held the request and the next one completes it, hence 6. A
    // single element also shows that the callback ran once.
    EXPECT_THAT(completedAt, ElementsAre(6u));
    EXPECT_THAT(decoder->built, ElementsAre("Tiles/Candy:CandyVisual"));
}

TEST_F(AssetGateTest, AnAtlasLoadNamesItsPicturesAndWaitsForThem) {
    AtlasOperation operation = catalog.LoadAtlasAsync("TilesAtlas");
    ASSERT_EQ(decoder->held.size(), 1u);
    EXPECT_EQ(decoder->held[0].request.kind, AssetRequest::Kind::Atlas);
    EXPECT_THAT(decoder->held[0].request.pictures, ElementsAre("candy_blue", "candy_red"));
    runtime.RunFrames(3);
    EXPECT_FALSE(operation.IsDone());
    // The reference is counted at completion, not at the request, so it stays 0 while the gate
    // holds the load.
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 0);
    decoder->Finish(0);
    runtime.RunFrame();
    ASSERT_TRUE(operation.IsDone());
    EXPECT_EQ(catalog.LoadedAtlasReferences("TilesAtlas"), 1);
}

TEST_F(AssetGateTest, ALaterRequestFinishedFirstCompletesFirstAndTheDelayStillHolds) {
    catalog.SetLoadDelayFrames(3);
    std::vector<std::string> order;
    // The returned operation is not kept; the callback must fire without anyone holding it.
    catalog.InstantiateAsync("Tiles/Candy", holder).OnCompleted([&](GameObject*) {
        order.push_back("first");
    });
    catalog.InstantiateAsync("Tiles/Candy", holder).OnCompleted([&](GameObject*) {
        order.push_back("second");
    });
    // Released before any frame has run, so only the delay of 3 is left: two frames leave the list
    // empty and the third completes this request.
    decoder->Finish(1);
    runtime.RunFrames(2);
    EXPECT_TRUE(order.empty()) << "a decoded picture still waits for the catalog's delay";
    runtime.RunFrame();
    EXPECT_THAT(order, ElementsAre("second"));
    // The first request has already sat out its delay, so one frame after its release is enough.
    decoder->Finish(0);
    runtime.RunFrame();
    EXPECT_THAT(order, ElementsAre("second", "first"));
}

TEST_F(AssetGateTest, AGateReadyAtOnceKeepsAZeroDelayCompletingInsideTheRequest) {
    decoder->readyAtOnce = true;
    catalog.SetLoadDelayFrames(0);
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    // No frame is run here: the operation must be done, with its result set, by the time
    // InstantiateAsync returns.
    EXPECT_TRUE(operation.IsDone());
    EXPECT_NE(operation.Result(), nullptr);
}

TEST_F(AssetGateTest, AZeroDelayWaitsForAGateThatIsNotReady) {
    catalog.SetLoadDelayFrames(0);
    AssetOperation operation = catalog.InstantiateAsync("Tiles/Candy", holder);
    EXPECT_FALSE(operation.IsDone());
    decoder->Finish(0);
    runtime.RunFrame();
    EXPECT_TRUE(operation.IsDone());
}

TEST_F(AssetGateTest, RemovingTheGateLeavesRequestsMadeWithItWaitingAndNewOnesFree) {
    AssetOperation held = catalog.InstantiateAsync("Tiles/Candy", holder);
    // The first request still depends on the callback it handed to the old gate, while the second
    // is made with no gate and needs only the delay.
    catalog.SetGate(nullptr);
    AssetOperation free = catalog.InstantiateAsync("Tiles/Candy", holder);
    runtime.RunFrame();
    EXPECT_TRUE(free.IsDone());
    EXPECT_FALSE(held.IsDone());
    decoder->Finish(0);
    runtime.RunFrame();
    EXPECT_TRUE(held.IsDone());
}

TEST(AssetGateLifetimeTest, AGateAnsweringAfterTheRunHasGoneIsHarmless) {
    // Declared outside the block so that the gate and the callback it holds survive the Runtime,
    // which is destroyed at the closing brace.
    auto decoder = std::make_shared<FakeDecoder>();
    {
        Runtime runtime;
        Scene& scene = runtime.sceneManager().CreateScene("Test");
        AssetCatalog& catalog = AssetCatalog::Current();
        catalog.Register("Tiles/Candy", ObjectTemplate{"CandyVisual", [](GameObject&) {}});
        catalog.SetGate(decoder);
        catalog.InstantiateAsync("Tiles/Candy", scene.CreateObject("holder"));
    }
    ASSERT_EQ(decoder->held.size(), 1u);
    // Runs the callback with the Runtime gone. It must neither crash nor build an instance, which
    // Built would have recorded.
    decoder->Finish(0);
    EXPECT_TRUE(decoder->built.empty());
}

} // namespace
} // namespace Lumora::Engine::Testing
