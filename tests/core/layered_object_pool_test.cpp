/*
 * Checks a pool that keeps a separate stack of copies for each layer. With the fixture's two
 * templates, layers 0 and 1 are filled by Initialize, while layer 2 gets its first copy when one
 * is asked for. Copies leave through GetObject and come back through ReturnObject or Reset, and
 * the copy's own layer decides which stack takes it. The created count is the main witness: if it
 * stands still, stored copies were used again.
 */
#include "core/layered_object_pool.h"
#include "core/pool_fixture.h"
#include "core/pooled_layered_object.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumora::Core::Testing {
namespace {

using Engine::GameObject;

// Only for copies of a layered pool: the component is read without a null check.
int LayerOf(const GameObject* object) {
    return object->GetComponent<PooledLayeredObject>()->Layer;
}

TEST_F(PoolTest, TwoTemplatesAndThreeCopiesFillLayersZeroAndOneOnly) {
    LayeredObjectPool& pool = MakeLayeredPool(3);
    pool.Initialize();

    EXPECT_EQ(pool.StoredCount(0), 3u);
    EXPECT_EQ(pool.StoredCount(1), 3u);
    EXPECT_FALSE(pool.HasStack(2));
    EXPECT_EQ(pool.StoredCount(2), 0u);
    // Two filled layers of three copies each; layer 2 adds none yet.
    EXPECT_EQ(pool.CreatedCopies(), 6);
    // Layers 0 and 1 both show the first template.
    for (std::size_t i = 0; i < pool.transform().childCount(); ++i) {
        EXPECT_EQ(pool.transform().GetChild(i).gameObject().name, "First");
    }
}

TEST_F(PoolTest, TheTopLayerIsMadeOnDemandFromTheLastTemplate) {
    LayeredObjectPool& pool = MakeLayeredPool(3);
    pool.Initialize();

    GameObject* top = pool.GetObject(2);

    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->activeSelf());
    EXPECT_EQ(top->name, "Second");
    EXPECT_EQ(LayerOf(top), 2);
    // Six copies made in advance plus this one.
    EXPECT_EQ(pool.CreatedCopies(), 7);
}

TEST_F(PoolTest, ALayerNoTemplateCoversLogsTheLayerAndYieldsNothing) {
    LayeredObjectPool& pool = MakeLayeredPool(3);
    pool.Initialize();
    // Opened after Initialize, so the messages found below come from the two requests. The
    // expected errors are kept off stderr.
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);

    // Layers 3 and -1 lie just outside the covered range 0 to 2, one on each side.
    EXPECT_EQ(pool.GetObject(3), nullptr);
    EXPECT_EQ(pool.GetObject(-1), nullptr);

    EXPECT_EQ(pool.CreatedCopies(), 6);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "Layered object pool 'Pool': no template was set for layer 3"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no template was set for layer -1"));
}

TEST_F(PoolTest, APoolWithoutTemplatesYieldsNothingForLayerZero) {
    // The size of 2 asks for copies, but with no template to build from the count stays at 0.
    auto& pool = MakePool<LayeredObjectPool>([](LayeredObjectPool& p) { p.initialSize = 2; });
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);

    pool.Initialize();

    EXPECT_EQ(pool.GetObject(0), nullptr);
    EXPECT_EQ(pool.CreatedCopies(), 0);
    EXPECT_TRUE(log.Contains("no template was set for layer 0"));
}

// A copy of the top layer, which had no copies in advance, is kept on a stack of its own and lent
// again, instead of being left under the pool for ever.
TEST_F(PoolTest, AGivenBackTopLayerCopyIsKeptAndLentAgain) {
    LayeredObjectPool& pool = MakeLayeredPool(3);
    pool.Initialize();
    GameObject* top = pool.GetObject(2);

    pool.ReturnObject(top, 2);

    EXPECT_FALSE(top->activeSelf());
    EXPECT_TRUE(pool.HasStack(2));
    EXPECT_EQ(pool.StoredCount(2), 1u);
    EXPECT_EQ(pool.GetObject(2), top);
    // Six made in advance and one on demand; the second loan of layer 2 added nothing.
    EXPECT_EQ(pool.CreatedCopies(), 7);
}

// The rules give blocks and elements back naming layer 0; each copy still goes to its own layer.
TEST_F(PoolTest, ACopyGoesBackToItsOwnLayerWhateverLayerTheCallerNames) {
    struct Case {
        int madeFor;
        int named;
    };
    // The named layer is in turn a lower one with a stack, layer 0 for a top copy, a higher one
    // with a stack, and layer 5, which no template covers.
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{0, 1}, Case{2, 5}}) {
        // A new pool for each case, so counts from the case before cannot hide a copy put on the
        // wrong stack.
        LayeredObjectPool& pool = MakeLayeredPool(1);
        pool.Initialize();
        GameObject* copy = pool.GetObject(c.madeFor);
        // Read while the copy is out. For layer 1 the single stored copy has been taken, so this
        // is 0 and the return must make it 1.
        const std::size_t before = pool.StoredCount(c.madeFor);

        pool.ReturnObject(copy, c.named);

        EXPECT_EQ(pool.StoredCount(c.madeFor), before + 1)
            << "made for " << c.madeFor << ", named " << c.named;
        EXPECT_EQ(pool.GetObject(c.madeFor), copy) << "made for " << c.madeFor << ", named " << c.named;
    }
}

TEST_F(PoolTest, ALayeredCopyGivenBackTwiceIsStoredOnce) {
    LayeredObjectPool& pool = MakeLayeredPool(0);
    GameObject* copy = pool.GetObject(1);

    pool.ReturnObject(copy, 1);
    // The second return names another layer, so a guard that looked only at the named stack would
    // let the copy in again.
    pool.ReturnObject(copy, 0);

    EXPECT_EQ(pool.StoredCount(), 1u);
    EXPECT_EQ(pool.GetObject(1), copy);
    // The one entry was used up by the line before; a duplicate would lend the same copy to two
    // holders.
    EXPECT_NE(pool.GetObject(1), copy);
}

TEST_F(PoolTest, ResetTakesBackActiveCopiesOfEveryLayerOntoTheirOwnStacks) {
    LayeredObjectPool& pool = MakeLayeredPool(2);
    pool.Initialize();
    GameObject* zero = pool.GetObject(0);
    GameObject* one = pool.GetObject(1);
    GameObject* top = pool.GetObject(2);
    GameObject* switchedOff = pool.GetObject(1);
    // Switched off but not given back, so Reset must pass over it.
    switchedOff->SetActive(false);

    pool.Reset();

    for (GameObject* object : {zero, one, top}) {
        EXPECT_FALSE(object->activeSelf()) << LayerOf(object);
    }
    // Layer 0 had one copy left and gets one back. Layer 1 lent both of its copies and regains
    // only the active one. Layer 2 regains the copy made on demand.
    EXPECT_EQ(pool.StoredCount(0), 2u);
    EXPECT_EQ(pool.StoredCount(1), 1u);
    EXPECT_EQ(pool.StoredCount(2), 1u);
}

// Every level load takes back all copies and the fill takes them again: after the first load, a
// restart must not make a single copy, whichever layers the level shows.
TEST_F(PoolTest, RestartingCreatesNoNewCopies) {
    LayeredObjectPool& pool = MakeLayeredPool(2);
    pool.Initialize();
    // Layers 1 and 2 need three copies each, more than the two per layer made in advance. The
    // first fill therefore makes one for layer 1 and three for layer 2, which brings the total
    // from 4 to 8.
    const std::vector<int> levelLayers = {1, 1, 1, 2, 2, 2, 0};
    auto fill = [&] {
        for (const int layer : levelLayers) {
            // A fatal assertion inside a lambda leaves only the lambda; the test itself goes on.
            ASSERT_NE(pool.GetObject(layer), nullptr);
        }
    };
    fill();
    const int afterFirstLoad = pool.CreatedCopies();

    for (int restart = 0; restart < 5; ++restart) {
        pool.Reset();
        fill();
        EXPECT_EQ(pool.CreatedCopies(), afterFirstLoad) << "restart " << restart;
    }
}

TEST_F(PoolTest, ALayeredPoolPreloadsOnlyWhenEveryTemplateLoadsAsynchronously) {
    auto asyncTemplate = [](const char* name) {
        Engine::ObjectTemplate result = CountingTemplate(name);
        result.loadsAsynchronously = true;
        return result;
    };
    auto& mixed = MakePool<LayeredObjectPool>([&](LayeredObjectPool& p) {
        p.layerTemplates = {asyncTemplate("A"), CountingTemplate("B")};
    });
    auto& all = MakePool<LayeredObjectPool>([&](LayeredObjectPool& p) {
        p.layerTemplates = {asyncTemplate("A"), asyncTemplate("B")};
    });
    // No templates at all: "every template is asynchronous" would hold for an empty list, yet
    // there is nothing to preload.
    auto& none = MakePool<LayeredObjectPool>([](LayeredObjectPool&) {});

    EXPECT_FALSE(mixed.CanPreload());
    EXPECT_TRUE(all.CanPreload());
    EXPECT_FALSE(none.CanPreload());
}

} // namespace
} // namespace Lumora::Core::Testing
