/*
 * Checks the rules of Event and of ScopedSubscription, which ties a subscription to an object's
 * lifetime. Listeners log their calls to a local list or counter, which is compared after one or
 * more raises. The main concern is a listener list that changes during a raise: a removal counts
 * at once, even for listeners still to be called, while a new listener waits for the next raise.
 */
#include "engine/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumora::Engine {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, ListenersAreCalledInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Raise(3, "x");
    EXPECT_THAT(calls, ElementsAre("a3x", "b3x"));
}

TEST(EventTest, UnsubscribedListenerIsNotCalledAndUnknownIdsAreIgnored) {
    Event<> event;
    int calls = 0;
    const Subscription subscription = event.Subscribe([&] { ++calls; });
    event.Unsubscribe(subscription);
    // Three calls that must do nothing: an id already removed, a default Subscription, and an id
    // that belongs to no listener.
    event.Unsubscribe(subscription);
    event.Unsubscribe(Subscription{});
    event.Unsubscribe(Subscription{999});
    event.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(event.empty());
}

// What each of three listeners does to the list during the first raise, and who is called in the
// first and in the second raise.
struct ChangeCase {
    const char* name;
    int actor;  // which listener acts (0..2)
    int target; // whose subscription it removes; -1: subscribes a new listener "n" instead
    // Indices of the listeners called, in order, with "n" for the one added during the raise.
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
};

class EventChangeDuringRaise : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(EventChangeDuringRaise, ChangesTakeEffectAsPromised) {
    const ChangeCase& c = GetParam();
    Event<> event;
    std::vector<std::string> calls;
    Subscription subscriptions[3];
    // Limits the actor to one change, made in the first raise, so the second raise shows the
    // settled list.
    bool acted = false;
    for (int i = 0; i < 3; ++i) {
        // The index is copied because the loop variable is gone by the time of the raise. The ids
        // are captured by reference because listener 0 may remove listener 2, whose id does not
        // exist yet when listener 0 subscribes.
        subscriptions[i] = event.Subscribe([&, i] {
            calls.push_back(std::to_string(i));
            if (i == c.actor && !acted) {
                acted = true;
                if (c.target < 0) {
                    event.Subscribe([&] { calls.push_back("n"); });
                } else {
                    event.Unsubscribe(subscriptions[c.target]);
                }
            }
        });
    }
    event.Raise();
    EXPECT_EQ(calls, c.firstRaise) << c.name;
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, c.secondRaise) << c.name;
}

// In "later", listener 0 removes 2 before its turn, so both raises give 0, 1. In "earlier",
// listener 2 removes 0 after it has run, so the first raise gives 0, 1, 2 and the second 1, 2. The
// last argument turns the name field into the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EventChangeDuringRaise,
                         ::testing::Values(ChangeCase{"self", 1, 1, {"0", "1", "2"}, {"0", "2"}},
                                           ChangeCase{"later", 0, 2, {"0", "1"}, {"0", "1"}},
                                           ChangeCase{"earlier", 2, 0, {"0", "1", "2"}, {"1", "2"}},
                                           ChangeCase{
                                               "subscribe", 1, -1, {"0", "1", "2"}, {"0", "1", "2", "n"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventTest, NestedRaiseSeesTheSameRulesAndTheListSettlesAfterTheOuterOne) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference, and filled in before
    // the raise reads it.
    Subscription second;
    event.Subscribe([&](int depth) {
        calls.push_back("first" + std::to_string(depth));
        // Without this check the nested raise would raise again without end.
        if (depth == 0) {
            event.Raise(1);
            event.Unsubscribe(second);
        }
    });
    second = event.Subscribe([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
    event.Raise(0);
    // The inner raise reaches both listeners. The removal follows it, so the outer raise finds the
    // second listener gone and "second0" never appears.
    EXPECT_THAT(calls, ElementsAre("first0", "first1", "second1"));
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(EventTest, UnsubscribeAllDuringARaiseStopsTheRestOfIt) {
    Event<> event;
    std::vector<int> calls;
    event.Subscribe([&] {
        calls.push_back(0);
        // Removes the running listener as well, so the second raise has nobody left to call.
        event.UnsubscribeAll();
    });
    event.Subscribe([&] { calls.push_back(1); });
    event.Raise();
    event.Raise();
    EXPECT_THAT(calls, ElementsAre(0));
    EXPECT_TRUE(event.empty());
}

TEST(EventTest, ListenerSubscribedAndRemovedInTheSameRaiseIsNeverCalled) {
    Event<> event;
    std::vector<std::string> calls;
    event.Subscribe([&] {
        const Subscription added = event.Subscribe([&] { calls.push_back("added"); });
        event.Unsubscribe(added);
        calls.push_back("outer");
    });
    event.Raise();
    // Had the removal failed, "added" would show up in this raise, as new listeners are first
    // called in the raise after their subscription.
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("outer", "outer"));
}

TEST(ScopedSubscriptionTest, UnsubscribesWhenDestroyedOrResetAndMovesOwnership) {
    Event<int> event;
    std::vector<int> calls;
    {
        ScopedSubscription scoped(event, [&](int n) { calls.push_back(n); });
        event.Raise(1);
        // The subscription changes hands without being doubled or dropped: the source tests false,
        // and raising 2 logs it once. The end of the block then destroys the new owner, so 3 is
        // not logged.
        ScopedSubscription moved = std::move(scoped);
        EXPECT_FALSE(scoped);
        event.Raise(2);
    }
    event.Raise(3);
    EXPECT_THAT(calls, ElementsAre(1, 2));

    ScopedSubscription reset(event, [&](int n) { calls.push_back(n * 10); });
    // Ends the subscription while its owner is still alive; otherwise raising 4 would log 40.
    reset.Reset();
    event.Raise(4);
    EXPECT_THAT(calls, ElementsAre(1, 2));
    EXPECT_TRUE(event.empty());
}

TEST(ScopedSubscriptionTest, MayEndItsOwnSubscriptionFromInsideTheRaise) {
    Event<> event;
    int calls = 0;
    // Created empty and assigned afterwards, because the listener needs to refer to the object
    // that owns it.
    ScopedSubscription scoped;
    scoped = ScopedSubscription(event, [&] {
        ++calls;
        // Ends the subscription of the very listener that is running; the current call still
        // finishes, and the second raise leaves the count at 1.
        scoped.Reset();
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.empty());
}

} // namespace
} // namespace Lumora::Engine
