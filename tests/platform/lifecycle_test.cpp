// Lifecycle order, activation and destruction of the scene layer.
#include "scene_test_support.h"

namespace bs::test {
namespace {

using Strings = std::vector<std::string>;

class LifecycleTest : public SceneTest {
protected:
    Recorder& Make(const std::string& label, GameObject* parent = nullptr) {
        GameObject& o = GameObject::Create(label, parent);
        auto& r = o.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
};

TEST_F(LifecycleTest, CreationEnablesAtOnceAndStartsNextFrame) {
    GameObject& o = GameObject::Create("a");
    auto& r = o.AddComponent<Recorder>();
    EXPECT_EQ(log(), (Strings{"r:Awake", "r:OnEnable"}));
    r.label = "a";
    log().clear();
    Frames(1);
    EXPECT_EQ(log(), (Strings{"a:Start", "a:Update", "a:LateUpdate"}));
}

// A component spawning another during Update: the new one starts only in the following frame.
class Spawner : public Component {
    BS_COMPONENT(Spawner, Component)
public:
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        GameObject& o = GameObject::Create("late");
        o.AddComponent<Recorder>().label = "late";
    }
};
BS_REGISTER_COMPONENT(Spawner)

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsInTheNextOne) {
    GameObject::Create("spawner").AddComponent<Spawner>();
    Frames(1);  // Spawner starts and spawns in its Update
    EXPECT_EQ(log(), (Strings{"r:Awake", "r:OnEnable"}));
    log().clear();
    Frames(1);
    EXPECT_EQ(log(), (Strings{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderIsTypeOrderThenCreationOrder) {
    Make("first");
    Make("second");
    GameObject& e = GameObject::Create("early");
    e.AddComponent<EarlyRecorder>().label = "early";
    Frames(1);
    log().clear();
    Frames(1);
    EXPECT_EQ(log(), (Strings{"early:Update", "first:Update", "second:Update", "early:LateUpdate",
                              "first:LateUpdate", "second:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    Recorder& parent = Make("p");
    Make("c", &parent.gameObject());
    Frames(1);
    log().clear();
    parent.gameObject().SetActive(false);
    EXPECT_EQ(log(), (Strings{"p:OnDisable", "c:OnDisable"}));
    log().clear();
    Frames(1);
    EXPECT_TRUE(log().empty());
    parent.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(log(), (Strings{"p:OnEnable", "c:OnEnable", "p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentInactiveAtCreationStartsWhenFirstEnabled) {
    Recorder& r = Make("x");
    r.setEnabled(false);
    Frames(2);
    EXPECT_EQ(std::count(log().begin(), log().end(), "x:Start"), 0);
    r.setEnabled(true);
    Frames(1);
    EXPECT_EQ(std::count(log().begin(), log().end(), "x:Start"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFlushAndChildStillCountsUntilThen) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.gameObject());
    Ref<GameObject> childRef = &child.gameObject();
    Frames(1);
    log().clear();

    Destroy(&child.gameObject());
    EXPECT_EQ(parent.gameObject().transform.childCount(), 1);
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(log().empty());
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parent.gameObject().transform.childCount(), 0);
    // The doomed child still took its steps in the frame of its removal.
    EXPECT_EQ(log(), (Strings{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyImmediateRemovesAtOnce) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.gameObject());
    Ref<GameObject> childRef = &child.gameObject();
    DestroyImmediate(&child.gameObject());
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parent.gameObject().transform.childCount(), 0);
    EXPECT_EQ(log().back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsScaledTime) {
    Recorder& r = Make("x");
    Ref<GameObject> ref = &r.gameObject();
    Destroy(&r.gameObject(), 0.5f);
    Frames(29);
    EXPECT_TRUE(ref);
    engine->timeScale = 0;
    Frames(100);
    EXPECT_TRUE(ref);
    engine->timeScale = 1;
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingTheParentTakesTheChildrenAlong) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.gameObject());
    Ref<Recorder> childRef = &child;
    Destroy(&parent.gameObject());
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_NE(std::find(log().begin(), log().end(), "c:OnDestroy"), log().end());
}

TEST_F(LifecycleTest, LookupsByNameTagAndType) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.gameObject());
    child.gameObject().tag = "Marked";
    EXPECT_EQ(GameObject::Find("c"), &child.gameObject());
    EXPECT_EQ(GameObject::FindWithTag("Marked"), &child.gameObject());
    EXPECT_EQ(child.GetComponentInParent<Recorder>(), &child);
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(), &parent);
    EXPECT_EQ(parent.gameObject().GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), &parent);
    child.gameObject().SetActive(false);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    EXPECT_EQ(parent.gameObject().GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(parent.gameObject().GetComponentsInChildren<Recorder>(true).size(), 2u);
}

}  // namespace
}  // namespace bs::test

namespace bs::test {
namespace {

// Freezes time from the input step, as a pause button does.
class FreezingModule : public EngineModule {
public:
    bool freezeNow = false;
    void BeginFrame() override {
        if (freezeNow) Engine::instance().timeScale = 0;
        freezeNow = false;
    }
};

TEST_F(LifecycleTest, TimeFrozenByTheInputStepAlreadyHoldsInThatFrame) {
    auto module = std::make_unique<FreezingModule>();
    FreezingModule* freezer = module.get();
    engine->AddModule(std::move(module));
    Frames(3);
    double before = engine->time();
    freezer->freezeNow = true;
    Frames(1);
    EXPECT_EQ(engine->deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(engine->time(), before);
}

}  // namespace
}  // namespace bs::test
