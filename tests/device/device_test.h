#pragma once
// An engine with every backend, headless, over the test sprites, with the data folder in a
// fresh temporary folder: the device services as the program installs them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/temp_folder.h"
#include "support/engine_test.h"

namespace bs {
class Camera;
class RecordingAndroidBridge;
class SpriteRenderer;
}  // namespace bs

namespace bs::test {

class DeviceTest : public EngineTest {
protected:
    DeviceTest();
    ~DeviceTest() override;

    /// A camera looking at the origin over a dark blue background.
    Camera& MakeCamera();
    /// A white square sprite of `size` world units at `position`.
    SpriteRenderer& MakeSquare(const char* name, Vector3 position, Color color, Vector2 size = {1, 1});
    RecordingAndroidBridge& bridge();

    TempFolder temp;
};

}  // namespace bs::test
