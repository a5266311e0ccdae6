// One headless frame at 540 × 960 of a full board: walls, 63 numbered bricks, 300 balls in
// flight. The target is a median under 4 ms per frame with SDL's software renderer.
// `render_bench --screenshot=FILE` also saves the benchmarked frame as PNG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"

namespace bs {
namespace {

constexpr int kColumns = 9, kRows = 7, kBalls = 300;
constexpr float kHalfWidth = 2.8125f, kHalfHeight = 5.0f;  // the view of orthographic size 5

struct Board {
    std::vector<Transform*> balls;
    std::vector<Vector2> velocities;
    std::vector<TextMesh*> numbers;
};

SpriteRenderer& AddSprite(GameObject& o, const char* sprite, Vector2 size, Color color, int order) {
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = sprite;
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
    return s;
}

Board BuildBoard() {
    Board b;
    auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
    cam.gameObject().tag = "MainCamera";
    cam.transform().setPosition({0, 0, -10});
    cam.backgroundColor = {0.08f, 0.09f, 0.14f, 1};

    const struct {
        const char* name;
        Vector2 at, size;
    } walls[] = {{"Left Wall", {-kHalfWidth + 0.05f, 0}, {0.1f, 2 * kHalfHeight}},
                 {"Right Wall", {kHalfWidth - 0.05f, 0}, {0.1f, 2 * kHalfHeight}},
                 {"Top Wall", {0, kHalfHeight - 0.8f}, {2 * kHalfWidth, 0.1f}}};
    for (const auto& w : walls) {
        GameObject& o = GameObject::Create(w.name);
        o.transform.setPosition(w.at);
        AddSprite(o, "sprites/white_square.svg", w.size, {0.35f, 0.38f, 0.5f, 1}, 0);
    }

    GameObject& field = GameObject::Create("Bricks");
    const float cell = 2 * (kHalfWidth - 0.1f) / kColumns;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            GameObject& brick = GameObject::Create("Brick", &field);
            brick.transform.setPosition({-kHalfWidth + 0.1f + cell * (static_cast<float>(col) + 0.5f),
                                         kHalfHeight - 1.3f - cell * static_cast<float>(row)});
            const float hue = static_cast<float>(row * kColumns + col) / (kRows * kColumns);
            AddSprite(brick, "sprites/brick.svg", {cell * 0.92f, cell * 0.92f}, {0.9f, 0.3f + 0.6f * hue, 0.3f, 1}, 1);
            auto& number = GameObject::Create("Number", &brick).AddComponent<TextMesh>();
            number.text = std::to_string(1 + (row * 37 + col * 11) % 60);
            number.characterSize = 0.28f;
            number.sortingOrder = 2;
            b.numbers.push_back(&number);
        }

    for (int i = 0; i < kBalls; ++i) {
        GameObject& ball = GameObject::Create("Ball");
        const float a = static_cast<float>(i) * 2.399963f;  // golden angle: an even spread
        const float r = 0.3f + 2.2f * std::sqrt(static_cast<float>(i) / kBalls);
        ball.transform.setPosition({std::cos(a) * r * 0.9f, -1.5f + std::sin(a) * r * 1.2f});
        AddSprite(ball, "sprites/ball.svg", {0.2f, 0.2f}, {1, 1, 1, 1}, 3);
        b.balls.push_back(&ball.transform);
        b.velocities.push_back({std::cos(a * 3.1f) * 0.08f, std::sin(a * 3.1f) * 0.08f});
    }
    return b;
}

// Balls bounce inside the walls; one brick is hit every frame, so its number changes.
void Step(Board& b, int frame) {
    for (size_t i = 0; i < b.balls.size(); ++i) {
        Vector3 p = b.balls[i]->localPosition();
        Vector2& v = b.velocities[i];
        p.x += v.x;
        p.y += v.y;
        if (std::abs(p.x) > kHalfWidth - 0.2f) v.x = -v.x;
        if (p.y > kHalfHeight - 1 || p.y < -kHalfHeight + 0.2f) v.y = -v.y;
        b.balls[i]->setLocalPosition(p);
    }
    TextMesh& hit = *b.numbers[static_cast<size_t>(frame) % b.numbers.size()];
    int n = std::stoi(hit.text);
    hit.text = std::to_string(n > 1 ? n - 1 : 60);
}

void SetUp() {
    Log::SetMinimumLevel(LogLevel::error);
    Assets::SetRoot(std::string(BRICKSHOT_SOURCE_DIR) + "/tests/fixtures");
}

void BM_RenderBoard(benchmark::State& state) {
    SetUp();
    Engine engine;
    engine.AddModule(Renderer::CreateHeadless({}));
    Renderer& renderer = *Renderer::instance();
    Board board = BuildBoard();
    int frame = 0;
    for (int i = 0; i < 30; ++i) {  // caches warm, as in play
        Step(board, frame++);
        engine.Frame(1.0 / 60.0);
    }
    for (auto _ : state) {
        Step(board, frame++);
        renderer.Render();
    }
    const RendererStats stats = renderer.stats();
    state.counters["rasterisations"] = static_cast<double>(stats.spriteRasterisations);
    state.counters["texts cached"] = static_cast<double>(stats.textEntries);
}
BENCHMARK(BM_RenderBoard)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

int SaveScreenshot(const char* file) {
    SetUp();
    Engine engine;
    engine.AddModule(Renderer::CreateHeadless({}));
    Board board = BuildBoard();
    for (int i = 0; i < 30; ++i) {
        Step(board, i);
        engine.Frame(1.0 / 60.0);
    }
    if (Result<void> saved = Renderer::instance()->SaveScreenshot(file); !saved) {
        std::cerr << "screenshot failed: " << saved.error().message << "\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace bs

int main(int argc, char** argv) {
    constexpr const char* kShot = "--screenshot=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kShot, std::strlen(kShot)) == 0) return bs::SaveScreenshot(argv[i] + std::strlen(kShot));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
