// The pickups' sprites rasterised: each kind has an outline of its own, so that they are told
// apart by shape and not by colour alone (the two lasers included, not one shape turned).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/base/assets.h"
#include "platform/base/log.h"
#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"

namespace bs::test {
namespace {

constexpr int kAngles = 90;
using Profile = std::array<double, kAngles>;

struct Pickup {
    const char* name;
    const char* sprite;
    Vector3 position;
};
// Four at once on a 540 × 960 screen, 96 pixels per unit: each drawn 230 pixels wide.
const Pickup kPickups[] = {
    {"+1 ball", "sprites/plus_ring.svg", {-1.4f, 2.5f, 0}},
    {"horizontal laser", "sprites/laser_horizontal.svg", {1.4f, 2.5f, 0}},
    {"vertical laser", "sprites/laser_vertical.svg", {-1.4f, -2.5f, 0}},
    {"bounce", "sprites/bounce.svg", {1.4f, -2.5f, 0}},
};
constexpr float kSize = 2.4f, kPixelsPerUnit = 96;

// The outline's distance from the sprite's centre in each direction (the farthest lit pixel),
// over its mean: the shape whatever its size.
Profile OutlineOf(const Bitmap& image, Vector3 position) {
    const double cx = image.width / 2.0 + position.x * kPixelsPerUnit, cy = image.height / 2.0 - position.y * kPixelsPerUnit;
    const double reach = kSize * kPixelsPerUnit / 2;
    Profile profile{};
    double sum = 0;
    for (int a = 0; a < kAngles; ++a) {
        const double t = 2 * M_PI * a / kAngles;
        for (double r = reach; r > 0; r -= 0.25) {
            const Color c = image.GetPixel(static_cast<int>(cx + r * std::cos(t)), static_cast<int>(cy - r * std::sin(t)));
            if (c.r + c.g + c.b > 0.6f) {
                profile[a] = r;
                break;
            }
        }
        sum += profile[a];
    }
    for (double& r : profile) r /= sum / kAngles;
    return profile;
}

double Apart(const Profile& p, const Profile& q) {
    double d = 0;
    for (int a = 0; a < kAngles; ++a) d += std::abs(p[a] - q[a]);
    return d / kAngles;
}

TEST(PickupShapesTest, EveryKindHasAnOutlineOfItsOwn) {
    Log::SetMinimumLevel(LogLevel::error);
    const std::filesystem::path previousRoot = Assets::Root();
    Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/../assets");
    std::array<Profile, std::size(kPickups)> outlines{};
    {
        Engine engine;
        engine.AddModule(Renderer::CreateHeadless(RendererOptions{}));
        GameObject& eye = GameObject::Create("Camera");
        eye.transform.setPosition({0, 0, -10});
        Camera& camera = eye.AddComponent<Camera>();
        camera.backgroundColor = {0, 0, 0, 1};
        camera.orthographicSize = 5;
        for (const Pickup& p : kPickups) {
            GameObject& o = GameObject::Create(p.name);
            o.transform.setPosition(p.position);
            auto& s = o.AddComponent<SpriteRenderer>();
            s.sprite = p.sprite;
            s.size = {kSize, kSize};
        }
        engine.Frame(1.0 / 60.0);
        const Bitmap image = engine.module<Renderer>()->ReadPixels();
        for (size_t i = 0; i < std::size(kPickups); ++i) outlines[i] = OutlineOf(image, kPickups[i].position);
    }
    Assets::SetRoot(previousRoot);
    Log::SetMinimumLevel(LogLevel::info);

    // A ring is round: its outline strays from its mean by the raster's steps alone, the
    // measure's floor. A regular hexagon's strays by 3.5% on average, a square's by 8%.
    const Profile round = [] {
        Profile p;
        p.fill(1.0);
        return p;
    }();
    EXPECT_LT(Apart(outlines[0], round), 0.01) << "the +1 ball stays a ring";
    for (size_t i = 0; i < std::size(kPickups); ++i)
        for (size_t j = i + 1; j < std::size(kPickups); ++j) {
            SCOPED_TRACE(std::string(kPickups[i].name) + " and " + std::string(kPickups[j].name));
            EXPECT_GT(Apart(outlines[i], outlines[j]), 0.025) << "outlines too alike to tell apart";
        }
}

}  // namespace
}  // namespace bs::test
