#include "scene_test_support.h"

#include "platform/scene/build_settings.h"

namespace bs::test {

BS_REGISTER_COMPONENT(Recorder)
BS_REGISTER_COMPONENT(EarlyRecorder)

SceneTest::SceneTest() : EngineTest("scene_layer") {
    NewEngineFromBuild();
    Recorder::Log().clear();
}

SceneTest::~SceneTest() {
    engine.reset();
    Recorder::Log().clear();
}

}  // namespace bs::test
