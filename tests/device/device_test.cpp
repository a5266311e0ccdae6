#include "device/device_test.h"

#include "app/desktop/desktop_platform.h"
#include "app/modules.h"
#include "platform/android/recording_android_bridge.h"
#include "platform/base/files.h"
#include "platform/drawing/drawing.h"

namespace bs::test {

// The fixture sprites sit in tests/fixtures/sprites.
DeviceTest::DeviceTest() : EngineTest(".") {
    NewEngine();
    engine->run().dataFolder = temp / "data";
    RunOverrides run;
    run.headless = true;
    AddModules(*engine, run, DesktopPlatform(run));
}

DeviceTest::~DeviceTest() { engine.reset(); }

Camera& DeviceTest::MakeCamera() {
    GameObject& o = GameObject::Create("Camera");
    o.tag = "MainCamera";
    o.transform.setPosition({0, 0, -10});
    auto& c = o.AddComponent<Camera>();
    c.backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    c.orthographicSize = 5;
    return c;
}

SpriteRenderer& DeviceTest::MakeSquare(const char* name, Vector3 position, Color color, Vector2 size) {
    GameObject& o = GameObject::Create(name);
    o.transform.setPosition(position);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = "sprites/white_square.svg";
    s.color = color;
    s.size = size;
    return s;
}

RecordingAndroidBridge& DeviceTest::bridge() {
    auto* b = engine->module<RecordingAndroidBridge>();
    if (!b) throw std::runtime_error("no recording bridge installed");
    return *b;
}

}  // namespace bs::test
