// The brick palettes of the shipped scene seen through red-green colour blindness, and the
// palette setting reaching the bricks in play.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "game/game_scene_test.h"
#include "platform/base/log.h"
#include "platform/drawing/drawing.h"
#include "platform/store/storage.h"
#include "playfield/brick.h"
#include "playfield/colors_manager.h"
#include "settings/settings.h"

namespace bs::test {
namespace {

using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

// Dichromat simulation matrices of Machado, Oliveira and Fernandes, "A Physiologically-based
// Model for Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009), severity 1.0; they
// act on linear RGB.
const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};

// Neighbouring life bands must differ by at least this CIEDE2000 ΔE (about 2.3 is a just
// noticeable difference; 10 is plainly another colour at a glance, on a small moving brick).
constexpr double kMinDeltaE = 10.0;
// The scale is seen as five bands: the colours at (life - 1) / score = 0, 1/4, 1/2, 3/4, 1.
constexpr int kBands = 5;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// sRGB colour -> simulated linear RGB -> CIE L*a*b* (D65).
Vec3 LabSeen(const Matrix& m, Color c) {
    const Vec3 lin{Linear(c.r), Linear(c.g), Linear(c.b)};
    Vec3 s{};
    for (int i = 0; i < 3; ++i) s[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    const double x = (0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2]) / 0.95047;
    const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double z = (0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180.0 / M_PI; }
double Radians(double degrees) { return degrees * M_PI / 180.0; }

// CIEDE2000 (Sharma, Wu and Dalal, 2005), kL = kC = kH = 1.
double DeltaE2000(const Vec3& p, const Vec3& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]), cMean = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    auto hue = [](double b, double a) { return a == 0 && b == 0 ? 0.0 : std::fmod(Degrees(std::atan2(b, a)) + 360, 360); };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dL = q[0] - p[0], dC = c2p - c1p, dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    const double lMean = (p[0] + q[0]) / 2, cpMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 + (h1 + h2 < 360 ? 360 : -360)) / 2;
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// The smallest ΔE between neighbouring bands of the scale from `minLife` to `maxLife`, as seen.
double ClosestNeighbours(const Matrix& vision, Color minLife, Color maxLife) {
    double closest = 1e9;
    for (int k = 0; k + 1 < kBands; ++k) {
        const float t0 = float(k) / (kBands - 1), t1 = float(k + 1) / (kBands - 1);
        closest = std::min(closest, DeltaE2000(LabSeen(vision, Color::Lerp(minLife, maxLife, t0)),
                                               LabSeen(vision, Color::Lerp(minLife, maxLife, t1))));
    }
    return closest;
}

// The reference sample pair of Sharma et al.'s table: the formula above is the published one.
TEST(BrickPaletteMeasure, DeltaE2000MatchesPublishedSamples) {
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, -1.3802, -84.2814}, {50, 0, -82.7485}), 1.0000, 1e-4);
    EXPECT_NEAR(DeltaE2000({60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644, 1e-4);
    EXPECT_NEAR(DeltaE2000({2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}), 0.9082, 1e-4);
}

class BrickPaletteTest : public GameSceneTest {};

// The shipped safe pair keeps every two neighbouring bands apart for normal, deuteranope and
// protanope eyes. The standard pair is measured and logged beside it: it does not (its closest
// bands, at the last-life end, are about 6.0 apart for a deuteranope and 7.1 for a protanope).
TEST_F(BrickPaletteTest, TheSafePaletteKeepsNeighbouringBandsApart) {
    NewEngine({}, false);
    LoadGame();
    const ColorsManager& colors = *ColorsManager::instance();
    const struct {
        const char* vision;
        const Matrix* matrix;
    } visions[] = {{"normal", &kNormal}, {"deuteranopia", &kDeuteranopia}, {"protanopia", &kProtanopia}};
    for (const auto& v : visions) {
        const double standard = ClosestNeighbours(*v.matrix, colors.brickColorOnMinLife, colors.brickColorOnMaxLife);
        const double safe = ClosestNeighbours(*v.matrix, colors.safeColorOnMinLife, colors.safeColorOnMaxLife);
        Log::Info(std::string("brick palettes, ") + v.vision + ": closest neighbouring bands standard " +
                  std::to_string(standard) + ", safe " + std::to_string(safe));
        EXPECT_GT(safe, kMinDeltaE) << v.vision;
    }
}

// Choosing the safe palette recolours the bricks in play from the safe pair, each at the score
// its colour was taken at; new bricks start at the safe full-life colour; back again, the standard.
TEST_F(BrickPaletteTest, ThePaletteSettingRecoloursBricksInPlay) {
    NewEngine({}, false);
    StartGame();
    Frames(5);
    ColorsManager& colors = *ColorsManager::instance();
    Brick* brick = nullptr;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Brick"))
        if (Brick* b = o->GetComponent<Brick>()) brick = b;
    ASSERT_NE(brick, nullptr);
    // As if hit earlier at score 4 with three lives left: colorScore, not the score now, sets the shade.
    brick->life = 3;
    brick->colorScore = 4;
    const auto expectColor = [&](Color minLife, Color maxLife, const char* when) {
        const Color want = Color::Lerp(minLife, maxLife, 2.0f / 4.0f), got = brick->spriteRenderer->color;
        EXPECT_NEAR(got.r, want.r, 1e-5f) << when;
        EXPECT_NEAR(got.g, want.g, 1e-5f) << when;
        EXPECT_NEAR(got.b, want.b, 1e-5f) << when;
    };
    Settings& settings = *Settings::instance();
    settings.Set(SettingsTable::brickPalette, static_cast<int>(BrickPalette::safe));
    expectColor(colors.safeColorOnMinLife, colors.safeColorOnMaxLife, "safe");
    EXPECT_EQ(brick->colorScore, 4);
    EXPECT_EQ(colors.MaxLife(), colors.safeColorOnMaxLife);
    EXPECT_EQ(engine->storage().GetInt("BRICKPALETTE", -1), static_cast<int>(BrickPalette::safe));
    settings.Set(SettingsTable::brickPalette, static_cast<int>(BrickPalette::standard));
    expectColor(colors.brickColorOnMinLife, colors.brickColorOnMaxLife, "standard");
}

}  // namespace
}  // namespace bs::test
