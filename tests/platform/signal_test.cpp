// Signals: order of listeners and bindings, listeners that go with their owners, changes made
// while a signal is emitted, and connections written in scene data.
#include <gtest/gtest.h>

#include "platform/data/json.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/signal.h"
#include "scene_test_support.h"

namespace bs::test {
namespace {

/// Emits `hit` with a count; data may connect it.
class Emitter : public Component {
    BS_COMPONENT(Emitter, Component)
public:
    Signal<int> hit;
    static void Describe(TypeBuilder<Emitter>& t) { t.Field("hit", &Emitter::hit); }
};
BS_REGISTER_COMPONENT(Emitter)

/// Listens with a method of its own.
class Listener : public Component {
    BS_COMPONENT(Listener, Component)
public:
    std::vector<int> heard;
    int pokes = 0;
    void Hear(int n) { heard.push_back(n); }
    void Poke() { ++pokes; }
    static void Describe(TypeBuilder<Listener>& t) { t.Method("Poke", &Listener::Poke); }
};
BS_REGISTER_COMPONENT(Listener)

class SceneSignalTest : public SceneTest {
protected:
    GameObject& Make(const std::string& name) {
        auto made = std::make_unique<GameObject>(name);
        GameObject& o = engine->Adopt(std::move(made), nullptr);
        return o;
    }
};

TEST_F(SceneSignalTest, ListenersHearInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> s;
    GameObject& a = Make("A");
    std::vector<std::string> journal;
    s.Connect(a, [&](int n, const std::string& w) { journal.push_back("first " + std::to_string(n) + w); });
    s.Connect(a, [&](int n, const std::string& w) { journal.push_back("second " + std::to_string(n) + w); });
    s.Emit(3, std::string("x"));
    EXPECT_EQ(journal, (std::vector<std::string>{"first 3x", "second 3x"}));
}

TEST_F(SceneSignalTest, AMethodListensWithAllArgumentsOrNone) {
    Signal<int> s;
    GameObject& o = Make("L");
    Listener& l = o.AddComponent<Listener>();
    s.Connect(l, &Listener::Hear);
    s.Connect(l, &Listener::Poke);
    s.Emit(7);
    EXPECT_EQ(l.heard, std::vector<int>{7});
    EXPECT_EQ(l.pokes, 1);
}

TEST_F(SceneSignalTest, AListenerGoesWithItsOwnerOrWhenDisconnected) {
    Signal<> s;
    GameObject& kept = Make("Kept");
    GameObject& gone = Make("Gone");
    GameObject& cut = Make("Cut");
    int keptHeard = 0, goneHeard = 0, cutHeard = 0;
    s.Connect(kept, [&] { ++keptHeard; });
    s.Connect(gone, [&] { ++goneHeard; });
    s.Connect(cut, [&] { ++cutHeard; });
    s.Disconnect(cut);
    engine->DestroyImmediate(gone);
    s.Emit();
    EXPECT_EQ(keptHeard, 1);
    EXPECT_EQ(goneHeard, 0);
    EXPECT_EQ(cutHeard, 0);
    EXPECT_EQ(s.listenerCount(), 1u);
}

TEST_F(SceneSignalTest, ChangesDuringAnEmissionTakeEffectAfterIt) {
    Signal<> s;
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    std::vector<std::string> journal;
    bool joined = false;
    s.Connect(a, [&] {
        journal.push_back("a");
        // Joins during the emission: heard from the next one.
        if (!joined) s.Connect(a, [&] { journal.push_back("late"); });
        joined = true;
        s.Disconnect(b);
    });
    s.Connect(b, [&] { journal.push_back("b"); });
    s.Emit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    s.Emit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a", "late"}));
}

TEST_F(SceneSignalTest, AListenerMayRemoveTheEmitterAtOnce) {
    GameObject& host = Make("Host");
    Emitter& e = host.AddComponent<Emitter>();
    GameObject& other = Make("Other");
    int after = 0;
    e.hit.Connect(other, [&](int) { engine->DestroyImmediate(host); });
    e.hit.Connect(other, [&](int) { ++after; });
    e.hit.Emit(1);
    EXPECT_EQ(after, 1);
}

TEST_F(SceneSignalTest, DataConnectionsAreCalledFirstAndCopiedWithTheTree) {
    const char* text = R"({"objects": [
        {"name": "Target", "components": [{"type": "Listener"}]},
        {"name": "Source", "components": [{"type": "Emitter", "hit": [{"target": "Target", "method": "Listener.Poke"}]}]}
    ]})";
    auto roots = ObjectBuilder::BuildScene(SceneFiles::Given(Json::parse(text), "signals.json"));
    ASSERT_EQ(roots.size(), 2u);
    GameObject& target = engine->Adopt(std::move(roots[0]), nullptr);
    GameObject& source = engine->Adopt(std::move(roots[1]), nullptr);
    Listener& l = *target.GetComponent<Listener>();
    Emitter& e = *source.GetComponent<Emitter>();
    std::vector<int> order;
    e.hit.Connect(l, [&](int) { order.push_back(l.pokes); });
    e.hit.Emit(1);
    EXPECT_EQ(l.pokes, 1);
    EXPECT_EQ(order, std::vector<int>{1});  // the binding had run before the code listener

    // A copy takes the data's connection but not the code listener.
    GameObject& copy = Instantiate(source);
    Emitter& copied = *copy.GetComponent<Emitter>();
    EXPECT_EQ(copied.hit.bindings.size(), 1u);
    EXPECT_EQ(copied.hit.listenerCount(), 0u);
    copied.hit.Emit(2);
    EXPECT_EQ(l.pokes, 2);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(SceneSignalTest, ABrokenDataConnectionNamesTheField) {
    const char* text = R"({"objects": [
        {"name": "Target", "components": [{"type": "Listener"}]},
        {"name": "Source", "components": [{"type": "Emitter", "hit": [{"target": "Target", "method": "Listener.Fly"}]}]}
    ]})";
    try {
        ObjectBuilder::BuildScene(SceneFiles::Given(Json::parse(text), "signals.json"));
        FAIL() << "the load should have failed";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("signals.json"), std::string::npos) << what;
        EXPECT_NE(what.find("hit[0]"), std::string::npos) << what;
        EXPECT_NE(what.find("Fly"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace bs::test
