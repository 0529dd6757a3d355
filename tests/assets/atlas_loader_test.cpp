/*
 * Drives an atlas-loading component through simulated frames and checks what its callers receive
 * and how many references the catalog counts. Requests reach the loader directly or through the
 * catalog; the first starts a load, and a later frame delivers the atlas to those waiting. Loader
 * and catalog share one reference per loaded atlas, which must be back at zero once the loader is
 * deactivated or destroyed, even if the load was still under way. Tests that change the load delay
 * do so before the request it should affect.
 */
#include "asset_slot_fixture.h"
#include "assets/atlas_loader.h"
#include "engine/game_object.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumora::Assets::Testing {
namespace {

using Engine::AtlasHandle;

class AtlasLoaderTest : public AssetSlotTest {
protected:
    AtlasLoader& MakeLoader() {
        AtlasLoader& loader = scene.CreateObject("atlasLoader").AddComponent<AtlasLoader>();
        // Set after the component is already on an active object, so the loader has to read it
        // when a request comes, not when it is added.
        loader.atlasToLoad = AtlasReference(AtlasId);
        return loader;
    }
};

TEST_F(AtlasLoaderTest, LoaderWithoutAtlasIgnoresRequests) {
    AtlasLoader& loader = scene.CreateObject("empty").AddComponent<AtlasLoader>();
    bool called = false;
    loader.RequestAtlas("Tiles", [&](AtlasHandle) { called = true; });
    runtime.RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(loader.atlas, nullptr);
}

TEST_F(AtlasLoaderTest, FirstRequestLoadsLaterOnesAreAnsweredAtOnce) {
    AtlasLoader& loader = MakeLoader();
    AtlasHandle first;
    loader.RequestAtlas("Tiles", [&](AtlasHandle atlas) { first = atlas; });
    // The callback does not run inside the request; the atlas arrives with the next frame.
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(loader.isLoading());
    runtime.RunFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Tiles");
    EXPECT_EQ(loader.atlas, first);
    AtlasHandle second;
    // Once loaded, the answer comes without a frame in between. The requested name plays no part,
    // and no further reference is taken.
    loader.RequestAtlas("Anything", [&](AtlasHandle atlas) { second = atlas; });
    EXPECT_EQ(second, first);
    EXPECT_EQ(catalog.LoadedAtlasReferences(AtlasId), 1);
}

TEST_F(AtlasLoaderTest, RequestsDuringALoadShareItAndHoldOneReference) {
    AtlasLoader& loader = MakeLoader();
    std::vector<AtlasHandle> answers;
    loader.RequestAtlas("a", [&](AtlasHandle atlas) { answers.push_back(atlas); });
    loader.RequestAtlas("b", [&](AtlasHandle atlas) { answers.push_back(atlas); });
    runtime.RunFrame();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], answers[1]);
    // One reference for two callers matters because the loader holds a single atlas and gives back
    // a single reference when it stops.
    EXPECT_EQ(catalog.LoadedAtlasReferences(AtlasId), 1);
}

TEST_F(AtlasLoaderTest, ActiveLoaderAnswersThePlatformWhateverTheNameAndStopsWhenDeactivated) {
    AtlasLoader& loader = MakeLoader();
    AtlasHandle answered;
    // This request goes to the catalog, not to the loader, which answers with its own atlas
    // although another name was asked for.
    catalog.RequestAtlas("SomeOtherAtlas", [&](AtlasHandle atlas) { answered = atlas; });
    runtime.RunFrame();
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->name, "Tiles");

    loader.gameObject().SetActive(false);
    EXPECT_EQ(loader.atlas, nullptr);
    // The count drops to zero while the test still holds a handle in answered, so it follows the
    // loader's reference and not the copies of the handle.
    EXPECT_EQ(catalog.LoadedAtlasReferences(AtlasId), 0);
    bool calledWhileInactive = false;
    catalog.RequestAtlas("Tiles", [&](AtlasHandle) { calledWhileInactive = true; });
    runtime.RunFrames(2);
    EXPECT_FALSE(calledWhileInactive);
    EXPECT_FALSE(loader.isLoading());

    loader.gameObject().SetActive(true);
    catalog.RequestAtlas("Tiles", [&](AtlasHandle atlas) { answered = atlas; });
    runtime.RunFrame();
    EXPECT_EQ(loader.atlas, answered);
    EXPECT_EQ(catalog.LoadedAtlasReferences(AtlasId), 1);
}

TEST_F(AtlasLoaderTest, DeactivatedDuringALoadGivesTheArrivalBack) {
    catalog.SetLoadDelayFrames(2);
    AtlasLoader& loader = MakeLoader();
    bool called = false;
    loader.RequestAtlas("Tiles", [&](AtlasHandle) { called = true; });
    // One of the two delay frames has passed, so the loader is switched off in mid-load and the
    // atlas arrives afterwards.
    runtime.RunFrame();
    loader.gameObject().SetActive(false);
    runtime.RunFrames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(loader.atlas, nullptr);
    EXPECT_EQ(catalog.LoadedAtlasReferences(AtlasId), 0);
}

TEST_F(AtlasLoaderTest, DestroyedLoaderReleasesItsAtlasAndOutlivedLoadsAreHarmless) {
    AtlasLoader& loaded = MakeLoader();
    // An empty callback is allowed: the atlas is loaded and kept with nobody to tell.
    loaded.RequestAtlas("Tiles", {});
    runtime.RunFrame();
    ASSERT_EQ(catalog.LoadedAtlasReferences(AtlasId), 1);
    Engine::GameObject::Destroy(&loaded.gameObject());
    runtime.RunFrame();
    EXPECT_EQ(catalog.LoadedAtlasReferences(AtlasId), 0);

    catalog.SetLoadDelayFrames(3);
    AtlasLoader& loading = MakeLoader();
    loading.RequestAtlas("Tiles", {});
    Engine::GameObject::Destroy(&loading.gameObject());
    // The loader is swept while its load still has frames to go, so the arrival finds no loader
    // and its reference must not stay counted. Four frames reach one past the delay of three.
    runtime.RunFrames(4);
    EXPECT_EQ(catalog.LoadedAtlasReferences(AtlasId), 0);
}

} // namespace
} // namespace Lumora::Assets::Testing
