#pragma once
// Small components and an engine fixture shared by the scene layer tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "support/engine_test.h"

namespace bs::test {

/// Records every lifecycle call as "name:Hook" into one shared list.
class Recorder : public Component {
    BS_COMPONENT(Recorder, Component)
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    std::string label = "r";
    int value = 0;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    std::vector<Ref<GameObject>> others;
    Vector3 offset;
    Color tint;
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label)
            .Field("value", &Recorder::value)
            .Field("target", &Recorder::target)
            .Field("peer", &Recorder::peer)
            .Field("others", &Recorder::others)
            .Field("offset", &Recorder::offset)
            .Field("tint", &Recorder::tint)
            .Method("Poke", &Recorder::Poke);
    }
    void Poke() { Log().push_back(label + ":Poke"); }
    void Awake() override { Log().push_back(label + ":Awake"); }
    void OnEnable() override { Log().push_back(label + ":OnEnable"); }
    void Start() override { Log().push_back(label + ":Start"); }
    void Update() override { Log().push_back(label + ":Update"); }
    void LateUpdate() override { Log().push_back(label + ":LateUpdate"); }
    void OnDisable() override { Log().push_back(label + ":OnDisable"); }
    void OnDestroy() override { Log().push_back(label + ":OnDestroy"); }
};

/// The orders of the test-only types, apart from the game's table.
enum class TestOrder : int { early = -100 };

/// Runs early in every per-frame step.
class EarlyRecorder : public Recorder {
    BS_COMPONENT(EarlyRecorder, Recorder)
public:
    static void Describe(TypeBuilder<EarlyRecorder>& t) { t.Order(TestOrder::early); }
};

/// Engine over the scene-layer fixture assets; one per test.
class SceneTest : public EngineTest {
protected:
    SceneTest();
    ~SceneTest() override;
    static std::string FixtureRoot() { return FixturePath("scene_layer").string(); }
    std::vector<std::string>& log() { return Recorder::Log(); }
};

}  // namespace bs::test
