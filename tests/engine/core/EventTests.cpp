/*
 * Checks the order, duplicates and lifetime rules of event subscriptions. Listeners write what
 * they receive into a shared journal, so one comparison shows both who was called and in what
 * order. The rules that matter most to callers are that a raise works on the list as it stood at
 * its start and that destroyed components are skipped.
 */
#include "engine/core/Event.hpp"
#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    Event<int>* event = nullptr;

    void OnValue(int _value) { journal->push_back(label + ":" + std::to_string(_value)); }
    void OnOther(int _value) { journal->push_back(label + "-other:" + std::to_string(_value)); }
    // Removes its own subscription while the event is still calling its list.
    void OnValueThenLeave(int _value) {
        journal->push_back(label + "-leaving:" + std::to_string(_value));
        event->Unsubscribe(*this, &Listener::OnValueThenLeave);
    }
};

// Derives from Component because the event can tell when a component has been destroyed.
struct ComponentListener : Component {
    int calls = 0;
    void OnValue(int) { ++calls; }
};

} // namespace

TEST(Event, SubscribingTwiceCallsTwiceAndUnsubscribeRemovesOne) {
    std::vector<std::string> journal;
    Event<int> event;
    Listener a{&journal, "a"};
    event.Subscribe(a, &Listener::OnValue);
    event.Subscribe(a, &Listener::OnValue);
    event.Raise(1);
    event.Unsubscribe(a, &Listener::OnValue);
    event.Raise(2);
    event.Unsubscribe(a, &Listener::OnValue);
    event.Unsubscribe(a, &Listener::OnValue); // nothing left: no effect
    event.Raise(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, UnsubscribeRemovesTheLatestEqualSubscriptionOnly) {
    std::vector<std::string> journal;
    Event<int> event;
    Listener a{&journal, "a"};
    Listener b{&journal, "b"};
    event.Subscribe(a, &Listener::OnValue);
    event.Subscribe(b, &Listener::OnValue);
    event.Subscribe(a, &Listener::OnOther);
    event.Subscribe(a, &Listener::OnValue);
    // The list is a, b, a-other, a. Removing the last entry keeps a in front of b; removing the
    // first would give b, a-other, a instead.
    event.Unsubscribe(a, &Listener::OnValue);
    event.Raise(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:7", "b:7", "a-other:7"}));
}

TEST(Event, RaiseCallsTheListAsItStoodWhenTheRaiseBegan) {
    std::vector<std::string> journal;
    Event<int> event;
    Listener leaver{&journal, "leaver", &event};
    Listener late{&journal, "late"};
    Listener last{&journal, "last"};
    event.Subscribe(leaver, &Listener::OnValueThenLeave);
    event.Subscribe(last, &Listener::OnValue);
    struct Adder {
        Event<int>* event;
        Listener* late;
        // Adds another subscription at each raise. The second raise calls late once, for the entry
        // added during the first, and the entry it adds itself has to wait.
        void OnValue(int) { event->Subscribe(*late, &Listener::OnValue); }
    } adder{&event, &late};
    event.Subscribe(adder, &Adder::OnValue);

    event.Raise(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"leaver-leaving:1", "last:1"}));
    journal.clear();
    event.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"last:2", "late:2"}));
}

TEST(Event, DeletedComponentSubscriberIsSkippedNotCalled) {
    Event<int> event;
    Scene scene;
    auto& listener = scene.CreateObject("L").AddComponent<ComponentListener>();
    event.Subscribe(listener, &ComponentListener::OnValue);
    event.Raise(1);
    EXPECT_EQ(listener.calls, 1);
    scene.DestroyImmediate(listener.GetGameObject());
    event.Raise(2); // would touch freed memory without the liveness check
    // The dead entry is passed over but still counted, so the count is no measure of living
    // subscribers.
    EXPECT_EQ(event.SubscriberCount(), 1u);
}
