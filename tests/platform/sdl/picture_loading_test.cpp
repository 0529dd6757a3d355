/*
 * Follows a picture from its name to a texture: decoding by name and size, the cache that keeps
 * textures, the worker that decodes in the background, and the gate that holds catalog loads back
 * until their pictures are there. The first tests use the decoder and the cache directly. The
 * gated ones go through a running engine, where order matters: the worker finishes, Pump hands its
 * pictures to the cache, and the next frame completes the waiting load. A picture that fails must
 * not stop that flow; it is reported by name.
 */
#include "assets/load_asset_slot.h"
#include "engine/asset_catalog.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "platform/sdl/async_picture_gate.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/picture_decoder.h"
#include "platform/sdl/picture_decoding.h"
#include "sdl_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Lumora::Platform::Sdl::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The channels are widened to int so that they compare as plain numbers and a failed check prints
// them as such.
struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(const SDL_Surface& surface, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class PictureLoadingTest : public SdlTest {};

TEST_F(PictureLoadingTest, AnSvgIsRasterisedAtTheSizeAskedFor) {
    DecodedPicture red = DecodePicture(FixtureArt(), "Tiles/test_red", 64, 64);
    ASSERT_NE(red.surface, nullptr) << red.error;
    EXPECT_EQ(red.surface->w, 64);
    EXPECT_EQ(red.surface->h, 64);
    const Rgba centre = PixelAt(*red.surface, 32, 32);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g, 16);
    EXPECT_EQ(centre.a, 255);
    EXPECT_LT(PixelAt(*red.surface, 1, 1).a, 16) << "the circle leaves the corners clear";
}

TEST_F(PictureLoadingTest, MissingBrokenAndEscapingNamesGiveNoPictureAndSayWhy) {
    struct Case {
        const char* name;
        const char* why;
    };
    // The three reasons keep different mistakes apart: a name that leads out of the folder is
    // refused as a name, a missing file fails on opening, and a broken one on decoding.
    for (const Case& c :
         {Case{"Tiles/nowhere", "cannot be opened"}, Case{"Tiles/broken", "not a picture that can be read"},
          Case{"../secret", "does not name a file"}, Case{"", "does not name a file"}}) {
        DecodedPicture decoded = DecodePicture(FixtureArt(), c.name, 32, 32);
        EXPECT_EQ(decoded.surface, nullptr) << c.name;
        EXPECT_THAT(decoded.error, HasSubstr(c.why)) << c.name;
    }
}

TEST_F(PictureLoadingTest, AMissingPictureIsLoggedOnceByNameAndDrawnAsAStandIn) {
    PictureCache cache(renderer, FixtureArt());
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    const PictureCache::Picture& first = cache.Get("Tiles/nowhere", 64, 64);
    const PictureCache::Picture& again = cache.Get("Tiles/nowhere", 200, 200);
    EXPECT_TRUE(first.standIn);
    EXPECT_TRUE(again.standIn);
    EXPECT_NE(first.texture, nullptr) << "something visible is drawn in its place";
    EXPECT_THAT(cache.reported(), ElementsAre("Tiles/nowhere"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("\"Tiles/nowhere\""));

    SurfacePtr standIn = MakeStandInSurface(64, 64);
    const Rgba inner = PixelAt(*standIn, 8, 8);
    EXPECT_EQ(inner.r, 255);
    EXPECT_EQ(inner.g, 0);
    EXPECT_EQ(inner.b, 255) << "magenta, which no picture of the game uses";
    EXPECT_EQ(PixelAt(*standIn, 0, 30).g, 255) << "with a light outline";
}

TEST_F(PictureLoadingTest, RastersAreWholePixelsOfTheDrawnSizeUpToTheLargestBucket) {
    // Buckets round up to fixed steps, 80 to 90 and 91 to 128, with 2048 as the top one.
    EXPECT_EQ(PictureCache::SizeBucket(80.0f), 90);
    EXPECT_EQ(PictureCache::SizeBucket(91.0f), 128);
    EXPECT_EQ(PictureCache::SizeBucket(9000.0f), 2048);
    // Sides are rounded to the nearest pixel on their own, without sign, and kept within 1 and
    // 2048: 5000 x 10 becomes 2048 x 10, so the proportions are not preserved.
    EXPECT_EQ(PictureCache::RasterSize(400.4f, 99.6f), (std::pair{400, 100}));
    EXPECT_EQ(PictureCache::RasterSize(-80.0f, 0.2f), (std::pair{80, 1}))
        << "mirrored and flattened pictures";
    EXPECT_EQ(PictureCache::RasterSize(5000.0f, 10.0f), (std::pair{2048, 10}));
}

TEST_F(PictureLoadingTest, APictureDrawnAgainAtItsSizeIsNotRasterisedAgain) {
    PictureCache cache(renderer, FixtureArt());
    // 80.2 x 79.8 and 80 x 80 both round to 80 x 80, so the second call finds the first one's
    // entry.
    const PictureCache::Picture& first = cache.Get("Tiles/test_red", 80.2f, 79.8f);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Get("Tiles/test_red", 80.0f, 80.0f).texture, first.texture);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(first.width, 80);
    EXPECT_FALSE(first.standIn);
}

TEST_F(PictureLoadingTest, TheWorkerDecodesRequestsInOrderOffTheMainThread) {
    PictureDecoder decoder(FixtureArt());
    decoder.Request("Tiles/test_red", 32, 32);
    decoder.Request("Tiles/nowhere", 32, 32);
    decoder.Request("Tiles/test_blue", 48, 48);
    decoder.WaitUntilIdle();
    EXPECT_EQ(decoder.pending(), 0u);
    std::vector<DecodedPicture> finished = decoder.TakeFinished();
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_EQ(finished[0].name, "Tiles/test_red");
    EXPECT_NE(finished[0].surface, nullptr);
    // The failed request keeps its place in the results with a null surface, so results can be
    // matched to requests by order.
    EXPECT_EQ(finished[1].surface, nullptr);
    EXPECT_EQ(finished[2].surface->w, 48);
    EXPECT_TRUE(decoder.TakeFinished().empty());
}

// A run whose catalog creates the tile visual "Tiles/test_red" through a gate over the fixture art.
class GatedRunTest : public SdlTest {
protected:
    // Runs after the members below are initialised, so cache and gate exist. The gate gets its
    // cache before the catalog gets the gate, so no load can reach a gate with nowhere to put its
    // pictures.
    GatedRunTest() {
        gate->Attach(&cache);
        catalog.Register("Tiles/test_red",
                         Engine::ObjectTemplate{"RedVisual", [](Engine::GameObject& object) {
                                                    object.AddComponent<Engine::Sprite>().sprite =
                                                        "Tiles/test_red";
                                                }});
        catalog.Register("Popups/Test",
                         Engine::ObjectTemplate{"Popup", [](Engine::GameObject& object) {
                                                    object.AddComponent<Engine::Sprite>().sprite =
                                                        "Tiles/test_blue";
                                                }});
        catalog.SetGate(gate);
    }

    Assets::LoadAssetSlot& MakeLoadingSlot() {
        Engine::GameObject& object = scene.CreateObject("tile");
        auto& slot = object.AddComponent<Assets::LoadAssetSlot>();
        slot.objToLoad = "Tiles/test_red";
        // The name is set after the component was added to the object, so the object is switched
        // off and on to have the slot enabled again with the name in place.
        object.SetActive(false);
        object.SetActive(true);
        return slot;
    }

    // Frames until the worker is done and the main thread has taken its pictures.
    void DecodeAndPump() {
        // Waiting first makes the outcome independent of thread timing, as Pump takes what has
        // been finished so far. The load itself still needs a frame, which callers run themselves.
        gate->decoder().WaitUntilIdle();
        gate->Pump();
    }

    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Game");
    Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current();
    PictureCache cache{renderer, FixtureArt()};
    std::shared_ptr<AsyncPictureGate> gate = std::make_shared<AsyncPictureGate>(FixtureArt());
};

TEST_F(GatedRunTest, AnAssetSlotWaitsForTheWorkerAndCompletesInAFrameAfterThePump) {
    Assets::LoadAssetSlot& slot = MakeLoadingSlot();
    ASSERT_EQ(Assets::LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);
    gate->decoder().WaitUntilIdle();
    // Frames alone do not move a decoded picture on: the count stays 1 until Pump has run and one
    // more frame follows.
    runtime.RunFrames(3);
    EXPECT_EQ(Assets::LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1)
        << "decoded but not handed over: no texture exists yet";
    EXPECT_FALSE(cache.Holds("Tiles/test_red"));

    gate->Pump();
    EXPECT_TRUE(cache.Holds("Tiles/test_red"));
    EXPECT_EQ(slot.GetLoadedObject(), nullptr) << "completion waits for the catalog's frame";
    runtime.RunFrame();
    EXPECT_EQ(Assets::LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    EXPECT_NE(slot.GetLoadedObject(), nullptr);
    EXPECT_EQ(gate->heldOperations(), 0u);
}

TEST_F(GatedRunTest, APictureAlreadyHeldLetsTheNextLoadGoWithoutTheWorker) {
    MakeLoadingSlot();
    DecodeAndPump();
    runtime.RunFrame();
    // No wait and no Pump follow this load, so completing in one frame shows that it did not
    // depend on the worker.
    Assets::LoadAssetSlot& second = MakeLoadingSlot();
    EXPECT_EQ(gate->decoder().pending(), 0u);
    runtime.RunFrame();
    EXPECT_NE(second.GetLoadedObject(), nullptr);
}

TEST_F(GatedRunTest, AnEntryWaitsOnNextRequestsForThePicturesItsFirstInstanceShowed) {
    Engine::GameObject& holder = scene.CreateObject("holder");
    // The gate learns an entry's pictures from what its first instance shows, so this request
    // passes straight through and the next one waits for Tiles/test_blue.
    catalog.InstantiateAsync("Popups/Test", holder);
    runtime.RunFrame();
    EXPECT_EQ(holder.transform().childCount(), 1u) << "nothing known of it yet: it is not held";
    EXPECT_FALSE(cache.Holds("Tiles/test_blue"));

    Engine::AssetOperation second = catalog.InstantiateAsync("Popups/Test", holder);
    gate->decoder().WaitUntilIdle();
    runtime.RunFrames(2);
    EXPECT_FALSE(second.IsDone()) << "its picture is now known and decoded first";
    gate->Pump();
    runtime.RunFrame();
    EXPECT_TRUE(second.IsDone());
    EXPECT_TRUE(cache.Holds("Tiles/test_blue"));
}

TEST_F(GatedRunTest, AMissingPictureStillLetsItsLoadGoAndIsReportedOnce) {
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);
    catalog.RegisterAtlas("Broken", Engine::SpriteAtlas{"Broken", {"Tiles/broken"}});
    Engine::AtlasOperation atlas = catalog.LoadAtlasAsync("Broken");
    // The decode of Tiles/broken fails, and Pump hands the failure over like a result, which is
    // what lets the atlas load finish.
    DecodeAndPump();
    runtime.RunFrame();
    EXPECT_TRUE(atlas.IsDone()) << "a broken picture never holds the game up";
    EXPECT_THAT(cache.reported(), ElementsAre("Tiles/broken"));
}

TEST_F(GatedRunTest, AClosedGateLetsEverythingGo) {
    Assets::LoadAssetSlot& slot = MakeLoadingSlot();
    // Closing releases the load that is already waiting, without a Pump; the slot made afterwards
    // is not held at all.
    gate->Close();
    runtime.RunFrame();
    EXPECT_NE(slot.GetLoadedObject(), nullptr);
    MakeLoadingSlot();
    EXPECT_EQ(gate->heldOperations(), 0u);
}

} // namespace
} // namespace Lumora::Platform::Sdl::Testing
