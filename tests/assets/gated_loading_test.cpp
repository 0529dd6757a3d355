/*
 * Checks that slots and atlas loaders keep waiting while a gate holds back their assets. The
 * fixture installs a decoder that stores each completion callback until the test releases them, so
 * decoding can outlast any number of frames. After the release a test runs frames to let the
 * result arrive, then looks at the counter, the loaded object or the answer.
 */
#include "asset_slot_fixture.h"
#include "assets/atlas_loader.h"
#include "engine/asset_gate.h"
#include "engine/game_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Lumora::Assets::Testing {
namespace {

// A decoder that finishes only when told, as a window's worker does whenever it gets round to it.
class HeldDecoder : public Engine::AssetGate {
public:
    void Prepare(const Engine::AssetRequest& /*request*/, std::function<void()> ready) override {
        // Storing the callback unrun is what keeps the load pending.
        waiting.push_back(std::move(ready));
    }
    void FinishAll() {
        // The list is emptied before the callbacks run, so one that leads to a new Prepare can
        // append without disturbing this loop. Its entry then waits for the next FinishAll.
        for (auto& ready : std::exchange(waiting, {})) {
            ready();
        }
    }
    std::vector<std::function<void()>> waiting;
};

class GatedLoadingTest : public AssetSlotTest {
protected:
    // The decoder member is initialised before this body runs, so the catalog gets a real gate
    // before a test starts a load.
    GatedLoadingTest() { catalog.SetGate(decoder); }
    std::shared_ptr<HeldDecoder> decoder = std::make_shared<HeldDecoder>();
};

TEST_F(GatedLoadingTest, TheSlotCounterStaysUpUntilTheDecoderHasFinished) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    ASSERT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);
    // Ungated loads arrive after one frame by default, so after ten frames only the gate can be
    // holding this one.
    runtime.RunFrames(10);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1) << "the loading scene keeps waiting";
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);

    decoder->FinishAll();
    runtime.RunFrame();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    EXPECT_NE(slot.GetLoadedObject(), nullptr);
}

TEST_F(GatedLoadingTest, ASlotPutAwayWhileItsPicturesDecodeIsUncountedAndGetsNothing) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    slot.gameObject().SetActive(false);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    decoder->FinishAll();
    runtime.RunFrames(2);
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
    // The decoded visual arrives for a slot that no longer wants it, and no instance may be left
    // alive.
    EXPECT_EQ(catalog.liveInstanceCount(), 0u) << "the late result was handed back";
}

TEST_F(GatedLoadingTest, AnAtlasLoaderAnswersOnlyOnceTheAtlasPicturesAreDecoded) {
    AtlasLoader& loader = scene.CreateObject("atlasLoader").AddComponent<AtlasLoader>();
    loader.atlasToLoad = AtlasReference(AtlasId);
    Engine::AtlasHandle answered;
    loader.RequestAtlas("Tiles", [&](Engine::AtlasHandle atlas) { answered = atlas; });
    runtime.RunFrames(5);
    EXPECT_EQ(answered, nullptr);
    EXPECT_TRUE(loader.isLoading());
    decoder->FinishAll();
    runtime.RunFrame();
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(loader.atlas, answered);
}

} // namespace
} // namespace Lumora::Assets::Testing
