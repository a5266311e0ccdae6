// The physics layer over Box2D: contact delivery, bodies and forces, kinematic rows against
// static triggers, layers, bounds, callbacks that destroy, and bouncing that keeps its speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"

namespace bs::test {

/// Records the contacts its object receives; can destroy its root on the first collision.
class PhysicsProbe : public Component {
    BS_COMPONENT(PhysicsProbe, Component)
public:
    enum class Reaction { None, DestroyRootNow, DestroyRootLater };
    struct Hit {
        bool trigger;
        std::string other;  // name of the other collider's object
        Collision2D collision;
    };
    std::vector<Hit> hits;
    /// Where hits go; a list outside the probe survives the probe's destruction.
    std::vector<Hit>* sink = &hits;
    Reaction reaction = Reaction::None;

    static void Describe(TypeBuilder<PhysicsProbe>&) {}
    void OnTriggerEnter2D(Collider2D& other) override { sink->push_back({true, other.gameObject().name, {}}); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        sink->push_back({false, c.gameObject->name, c});
        GameObject* root = &gameObject();
        while (root->parent()) root = root->parent();
        if (reaction == Reaction::DestroyRootNow) DestroyImmediate(root);
        else if (reaction == Reaction::DestroyRootLater) Destroy(root);
    }
    int count(bool trigger) const {
        int n = 0;
        for (const Hit& h : hits) n += h.trigger == trigger;
        return n;
    }
};

BS_REGISTER_COMPONENT(PhysicsProbe)

namespace {

constexpr float kBallRadius = 0.09f;

template <class P>
std::string CaseName(const ::testing::TestParamInfo<P>& p) {
    return p.param.name;
}

BuildSettings GameLayers() {
    BuildSettings s;
    s.layers = {"Default", "Ball", "Brick"};
    s.ignoredCollisions = {{"Ball", "Ball"}};
    return s;
}

class Physics2DTest : public ::testing::Test {
protected:
    Physics2DTest() {
        Log::SetMinimumLevel(LogLevel::error);
        Restart(GameLayers());
    }
    ~Physics2DTest() override {
        engine.reset();
        Log::SetMinimumLevel(LogLevel::info);
    }

    void Restart(BuildSettings settings) {
        engine.reset();
        engine = std::make_unique<Engine>(std::move(settings));
        engine->AddModule(std::make_unique<Physics2D>());
    }
    void Steps(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    static int Layer(const char* name) { return Engine::instance().build().LayerIndex(name); }

    /// A box collider (static unless something above it has a body) with a probe.
    static GameObject& MakeBox(const std::string& name, Vector2 position, Vector2 size, GameObject* parent = nullptr,
                               bool trigger = false) {
        GameObject& o = GameObject::Create(name, parent);
        o.transform.setLocalPosition(position);
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        o.AddComponent<PhysicsProbe>();
        return o;
    }
    /// A ball as the game builds it: tagged root with the body, the circle and a probe on a child.
    static GameObject& MakeBall(const std::string& name, Vector2 position, Vector2 velocity,
                                float radius = kBallRadius) {
        GameObject& root = GameObject::Create(name);
        root.tag = "Ball";
        root.layer = Layer("Ball");
        root.transform.setLocalPosition(position);
        auto& rb = root.AddComponent<Rigidbody2D>();
        rb.setVelocity(velocity);
        GameObject& child = GameObject::Create(name + "Collider", &root);
        child.layer = root.layer;
        child.AddComponent<CircleCollider2D>().radius = radius;
        child.AddComponent<PhysicsProbe>();
        return root;
    }
    static PhysicsProbe& ProbeOf(GameObject& o) {
        if (auto* p = o.GetComponent<PhysicsProbe>()) return *p;
        return *o.children().front()->GetComponent<PhysicsProbe>();
    }
    /// Four walls around a play area centred on the origin.
    static void MakeWalls(float width, float height, float thickness = 0.2f) {
        MakeBox("Left", {-(width + thickness) / 2, 0}, {thickness, height + 2 * thickness});
        MakeBox("Right", {(width + thickness) / 2, 0}, {thickness, height + 2 * thickness});
        MakeBox("Bottom", {0, -(height + thickness) / 2}, {width + 2 * thickness, thickness});
        MakeBox("Top", {0, (height + thickness) / 2}, {width + 2 * thickness, thickness});
    }

    std::unique_ptr<Engine> engine;
};

// ---- contact delivery ---------------------------------------------------------------------

struct WallCase {
    const char* name;
    bool trigger;
    float ballBounciness = 1, wallBounciness = 1;
    float bouncedVelocity = -5;  // x, after the wall
};

class Physics2DWallTest : public Physics2DTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(Physics2DWallTest, BallMeetingAWallReachesBothSidesOnce) {
    const bool trigger = GetParam().trigger;
    GameObject& wall = MakeBox("Wall", {2, 0}, {0.2f, 3}, nullptr, trigger);
    GameObject& ball = MakeBall("Ball", {0, 0}, {5, 0});
    GameObject& ballCollider = *ball.children().front();
    ballCollider.GetComponent<CircleCollider2D>()->bounciness = GetParam().ballBounciness;
    wall.GetComponent<BoxCollider2D>()->bounciness = GetParam().wallBounciness;
    Steps(40);

    PhysicsProbe& onBall = ProbeOf(ball);
    PhysicsProbe& onWall = ProbeOf(wall);
    ASSERT_EQ(onBall.hits.size(), 1u);
    ASSERT_EQ(onWall.hits.size(), 1u);
    EXPECT_EQ(onBall.hits[0].trigger, trigger);
    EXPECT_EQ(onWall.hits[0].trigger, trigger);
    EXPECT_EQ(onBall.hits[0].other, "Wall");
    EXPECT_EQ(onWall.hits[0].other, "BallCollider");
    float vx = ball.GetComponent<Rigidbody2D>()->velocity().x;
    if (trigger) {
        EXPECT_NEAR(vx, 5, 1e-4f);  // passed through
        EXPECT_GT(ball.transform.position().x, 2.1f);
        return;
    }
    EXPECT_NEAR(vx, GetParam().bouncedVelocity, 1e-3f);  // the larger of the two bouncinesses
    const Collision2D& seenByBall = onBall.hits[0].collision;
    EXPECT_EQ(seenByBall.gameObject, &wall);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.otherCollider, ballCollider.GetComponent<CircleCollider2D>());
    EXPECT_EQ(seenByBall.collider, wall.GetComponent<BoxCollider2D>());
    EXPECT_NEAR(seenByBall.normal.x, -1, 1e-4f);
    EXPECT_NEAR(seenByBall.normal.y, 0, 1e-4f);
    EXPECT_NEAR(seenByBall.point.x, 1.9f, 0.02f);
    EXPECT_NEAR(seenByBall.relativeVelocity.x, 5, 1e-3f);

    // The wall sees the child collider; the game finds the tagged root above it.
    const Collision2D& seenByWall = onWall.hits[0].collision;
    EXPECT_EQ(seenByWall.gameObject, &ballCollider);
    ASSERT_NE(seenByWall.gameObject->parent(), nullptr);
    EXPECT_TRUE(seenByWall.gameObject->parent()->CompareTag("Ball"));
    EXPECT_EQ(seenByWall.rigidbody, ball.GetComponent<Rigidbody2D>());
    EXPECT_NEAR(seenByWall.normal.x, 1, 1e-4f);
    EXPECT_NEAR(seenByWall.relativeVelocity.x, -5, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Physics2DWallTest,
                         ::testing::Values(WallCase{"Collision", false}, WallCase{"Trigger", true},
                                           WallCase{"SofterWall", false, 0.6f, 0.3f, -3},
                                           WallCase{"SofterBall", false, 0.3f, 0.6f, -3}),
                         CaseName<Physics2DWallTest::ParamType>);

TEST_F(Physics2DTest, ChildColliderSitsOnTheParentBodyWithItsPlacementAndScale) {
    // Root rotated a quarter turn and scaled 2: the child at local (1, 0) is 2 units above the
    // body, and its 0.25 radius is 0.5 in the world.
    GameObject& root = GameObject::Create("Carrier");
    root.transform.setLocalRotation(90);
    root.transform.setLocalScale({2, 2, 1});
    auto& rb = root.AddComponent<Rigidbody2D>();
    rb.freezeRotation = true;
    GameObject& child = GameObject::Create("Knob", &root);
    child.transform.setLocalPosition({1, 0, 0});
    auto& circle = child.AddComponent<CircleCollider2D>();
    circle.radius = 0.25f;
    child.AddComponent<PhysicsProbe>();
    GameObject& ceiling = MakeBox("Ceiling", {0, 4}, {4, 0.2f});
    EXPECT_EQ(circle.attachedRigidbody(), &rb);

    rb.setVelocity({0, 3});
    float contactBodyY = NAN;
    for (int i = 0; i < 60 && ProbeOf(ceiling).hits.empty(); ++i) {
        Steps(1);
        contactBodyY = rb.position().y;
    }
    ASSERT_EQ(ProbeOf(ceiling).hits.size(), 1u);
    // Ceiling face at 3.9, world radius 0.5, child 2 above the body: contact with the body near 1.4.
    EXPECT_NEAR(contactBodyY, 1.4f, 0.06f);
    EXPECT_NEAR(child.transform.position().y, contactBodyY + 2, 1e-4f);
    EXPECT_EQ(ProbeOf(child).hits.size(), 1u);
}

struct CallbackCase {
    const char* name;
    PhysicsProbe::Reaction reaction;
    size_t ballHits;
    int brickHitsAtMost;
    int brickHitsAtLeast;
};

class Physics2DCallbackTest : public Physics2DTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(Physics2DCallbackTest, BallDestroyedInsideItsCallbackHearsOnlyWhileItExists) {
    // The ball starts touching two bricks, so both contacts begin in the same step.
    GameObject& left = MakeBox("BrickL", {-0.55f, 0}, {0.2f, 1});
    GameObject& right = MakeBox("BrickR", {0.55f, 0}, {0.2f, 1});
    GameObject& ball = MakeBall("Ball", {0, 0}, {0, 0}, 0.5f);
    std::vector<PhysicsProbe::Hit> ballHits;
    PhysicsProbe& onBall = ProbeOf(ball);
    onBall.reaction = GetParam().reaction;
    onBall.sink = &ballHits;
    Ref<GameObject> ballRef(&ball);
    Steps(3);

    EXPECT_FALSE(ballRef);  // gone by the end of the first frame either way
    EXPECT_EQ(ballHits.size(), GetParam().ballHits);
    int brickHits = static_cast<int>(ProbeOf(left).hits.size() + ProbeOf(right).hits.size());
    EXPECT_LE(brickHits, GetParam().brickHitsAtMost);
    EXPECT_GE(brickHits, GetParam().brickHitsAtLeast);
    for (GameObject* brick : {&left, &right})
        for (const auto& h : ProbeOf(*brick).hits) EXPECT_EQ(h.other, "BallCollider");
}

// Destroyed at once: the ball's collider is gone, so nothing more about it reaches anyone.
// Destroyed later: the ball exists until the flush, so it and both bricks hear both contacts.
INSTANTIATE_TEST_SUITE_P(Kinds, Physics2DCallbackTest,
                         ::testing::Values(CallbackCase{"Immediate", PhysicsProbe::Reaction::DestroyRootNow, 1, 1, 0},
                                           CallbackCase{"Deferred", PhysicsProbe::Reaction::DestroyRootLater, 2, 2, 2}),
                         CaseName<Physics2DCallbackTest::ParamType>);

struct SwitchCase {
    const char* name;
    bool deactivateObject;
};

class Physics2DSwitchTest : public Physics2DTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Physics2DSwitchTest, SwitchedOffColliderMakesNoContactsUntilSwitchedOn) {
    GameObject& wall = MakeBox("Wall", {1, 0}, {0.2f, 3});
    auto switchWall = [&](bool on) {
        if (GetParam().deactivateObject) wall.SetActive(on);
        else wall.GetComponent<BoxCollider2D>()->setEnabled(on);
    };
    switchWall(false);
    GameObject& ball = MakeBall("Ball", {0, 0}, {6, 0});
    Steps(30);
    EXPECT_GT(ball.transform.position().x, 2);
    EXPECT_TRUE(ProbeOf(ball).hits.empty());

    switchWall(true);
    ball.GetComponent<Rigidbody2D>()->setVelocity({-6, 0});
    Steps(30);
    EXPECT_EQ(ProbeOf(ball).hits.size(), 1u);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().x, 6, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Physics2DSwitchTest,
                         ::testing::Values(SwitchCase{"DisabledComponent", false}, SwitchCase{"InactiveObject", true}),
                         CaseName<Physics2DSwitchTest::ParamType>);

// ---- bodies -----------------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    float force;
    float dt;
    float mass;
    float radius;
    float expectedSpeed;
};

class Physics2DLaunchTest : public Physics2DTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Physics2DLaunchTest, OneStepOfForceGivesForceTimesStepOverMass) {
    const LaunchCase& c = GetParam();
    engine->fixedDeltaTime = c.dt;
    GameObject& ball = MakeBall("Ball", {0, 0}, {0, 0}, c.radius);
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.mass = c.mass;
    Vector2 direction{0.6f, 0.8f};
    rb.AddForce(direction * c.force);
    Steps(1, c.dt);
    EXPECT_NEAR(rb.velocity().magnitude(), c.expectedSpeed, 1e-4f * c.expectedSpeed);
    EXPECT_NEAR(rb.velocity().x / rb.velocity().magnitude(), 0.6f, 1e-5f);
    Steps(3, c.dt);  // the force lasted one step only
    EXPECT_NEAR(rb.velocity().magnitude(), c.expectedSpeed, 1e-4f * c.expectedSpeed);
}

INSTANTIATE_TEST_SUITE_P(Table, Physics2DLaunchTest,
                         ::testing::Values(LaunchCase{"Shot", 400, 1.0f / 60, 1, kBallRadius, 400.0f / 60},
                                           LaunchCase{"BigBall", 400, 1.0f / 60, 1, 2.0f, 400.0f / 60},
                                           LaunchCase{"Heavy", 400, 1.0f / 60, 2, kBallRadius, 200.0f / 60},
                                           LaunchCase{"SlowSteps", 100, 1.0f / 50, 0.5f, kBallRadius, 4},
                                           LaunchCase{"GameSpeed", 720, 1.0f / 60, 1, kBallRadius, 12}),
                         CaseName<Physics2DLaunchTest::ParamType>);

TEST_F(Physics2DTest, ForcesAddedBeforeOneStepAddUp) {
    GameObject& ball = MakeBall("Ball", {0, 0}, {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.AddForce({300, 0});
    rb.AddForce({300, 0});
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 10, 1e-4f);
}

TEST_F(Physics2DTest, GravityComesFromTheBuildSettings) {
    BuildSettings s = GameLayers();
    s.extra["physics"] = {{"gravity", {0, -10}}};
    Restart(s);
    GameObject& ball = MakeBall("Ball", {0, 0}, {0, 0});
    Steps(60);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().y, -10, 1e-3f);
    EXPECT_LT(ball.transform.position().y, -4.9f);
}

TEST_F(Physics2DTest, BrokenSettingsStopWithADataError) {
    std::vector<BuildSettings> broken(6, GameLayers());
    broken[0].extra["physics"] = {{"gravity", {0}}};
    broken[1].extra["physics"] = {{"gravty", {0, -10}}};
    broken[2].layers.resize(17, "Extra");
    broken[3].ignoredCollisions.emplace_back("Ball", "Nowhere");
    broken[4].extra["physics"] = {{"stepThreads", 0}};
    broken[5].extra["physics"] = {{"stepThreads", "four"}};
    for (size_t i = 0; i < broken.size(); ++i) {
        engine.reset();
        Engine e(broken[i]);
        EXPECT_THROW(Physics2D(), DataError) << "case " << i;
    }
}

TEST_F(Physics2DTest, TransformsMovedByCodeMoveTheirBodies) {
    GameObject& ball = MakeBall("Ball", {0, 0}, {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    ball.transform.setPosition({1.5f, -2, 3});
    Steps(1);
    EXPECT_NEAR(rb.position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(rb.position().y, -2, 1e-5f);
    EXPECT_NEAR(ball.transform.position().z, 3, 1e-6f);  // depth is left alone

    // A static wall moved into the resting ball's way is met by it.
    GameObject& wall = MakeBox("Wall", {5, 0}, {0.2f, 3});
    Steps(1);
    wall.transform.setPosition({1.5f + 0.15f, -2, 0});
    Steps(2);
    EXPECT_EQ(ProbeOf(ball).count(false), 1);
}

TEST_F(Physics2DTest, KinematicBodyMovedByVelocityCarriesItsTransform) {
    GameObject& row = GameObject::Create("Row");
    auto& rb = row.AddComponent<Rigidbody2D>();
    rb.bodyType = RigidbodyType2D::Kinematic;
    rb.setVelocity({0, -1.2f});
    Steps(60);
    EXPECT_NEAR(row.transform.position().y, -1.2f, 1e-4f);
    rb.MovePosition({0, -2});
    Steps(1);
    EXPECT_NEAR(row.transform.position().y, -2, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, -1.2f, 1e-5f);  // MovePosition lends a velocity for one step only
}

// ---- kinematic rows against the static bottom line ----------------------------------------

TEST_F(Physics2DTest, KinematicRowThroughStaticTriggerReportsEachChildOnce) {
    GameObject& line = MakeBox("Line", {0, 0}, {6, 0.1f}, nullptr, true);
    GameObject& row = GameObject::Create("Row");
    row.transform.setLocalPosition({0, 2, 0});
    row.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    // As the game does it: bricks and a pickup made as roots, placed, then moved under the row.
    std::vector<GameObject*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(&MakeBox("Brick" + std::to_string(i), {-1.5f + 1.5f * i, 2}, {0.7f, 0.4f}));
    children.push_back(&MakeBox("Pickup", {2.5f, 2}, {0.3f, 0.3f}, nullptr, true));
    Steps(1);
    for (GameObject* c : children) {
        c->transform.SetParent(&row.transform, true);
        c->layer = Layer("Brick");
    }
    for (int i = 0; i < 80; ++i) {  // down to y = -2, moved by its transform every frame
        row.transform.setLocalPosition({0, 2 - 0.05f * static_cast<float>(i + 1), 0});
        Steps(1);
    }
    EXPECT_EQ(children[0]->GetComponent<BoxCollider2D>()->attachedRigidbody(), row.GetComponent<Rigidbody2D>());

    std::vector<std::string> seenByLine;
    for (const auto& h : ProbeOf(line).hits) {
        EXPECT_TRUE(h.trigger);
        seenByLine.push_back(h.other);
    }
    std::sort(seenByLine.begin(), seenByLine.end());
    EXPECT_EQ(seenByLine, (std::vector<std::string>{"Brick0", "Brick1", "Brick2", "Pickup"}));
    for (GameObject* c : children) {
        ASSERT_EQ(ProbeOf(*c).hits.size(), 1u) << c->name;
        EXPECT_TRUE(ProbeOf(*c).hits[0].trigger);
        EXPECT_EQ(ProbeOf(*c).hits[0].other, "Line");
    }
}

TEST_F(Physics2DTest, StaticCollidersMeetNoStaticTriggers) {
    GameObject& line = MakeBox("Line", {0, 0}, {6, 0.1f}, nullptr, true);
    GameObject& brick = MakeBox("Brick", {0, 2}, {0.7f, 0.4f});
    for (int i = 0; i < 40; ++i) {
        brick.transform.setLocalPosition({0, 2 - 0.1f * static_cast<float>(i + 1), 0});
        Steps(1);
    }
    EXPECT_TRUE(ProbeOf(line).hits.empty());
}

// ---- layers ------------------------------------------------------------------------------

TEST_F(Physics2DTest, BallsPassThroughBalls) {
    GameObject& a = MakeBall("A", {-1, 0}, {5, 0});
    GameObject& b = MakeBall("B", {1, 0}, {-5, 0});
    Steps(30);
    EXPECT_GT(a.transform.position().x, 1);
    EXPECT_LT(b.transform.position().x, -1);
    EXPECT_NEAR(a.GetComponent<Rigidbody2D>()->velocity().x, 5, 1e-4f);
    EXPECT_TRUE(ProbeOf(a).hits.empty());
    EXPECT_TRUE(ProbeOf(b).hits.empty());
    Physics2D& physics = *Physics2D::instance();
    EXPECT_FALSE(physics.LayersCollide(Layer("Ball"), Layer("Ball")));
    EXPECT_TRUE(physics.LayersCollide(Layer("Ball"), Layer("Brick")));
}

TEST_F(Physics2DTest, LayerOutsideTheFilterBitsIsADataError) {
    GameObject& o = GameObject::Create("Odd");
    o.layer = 16;
    EXPECT_THROW(o.AddComponent<BoxCollider2D>(), DataError);
}

// ---- bounds ------------------------------------------------------------------------------

struct BoundsCase {
    const char* name;
    bool circle;
    Vector2 sizeOrRadius;  // box size, or radius in x
    Vector2 offset;
    Vector3 scale;
    float rotation;
    Vector2 parentScale;
    Vector2 center;
    Vector2 size;
};

class Physics2DBoundsTest : public Physics2DTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(Physics2DBoundsTest, WorldBoundsIncludeScaleAndRotation) {
    const BoundsCase& c = GetParam();
    GameObject& parent = GameObject::Create("Parent");
    parent.transform.setLocalScale({c.parentScale.x, c.parentScale.y, 1});
    GameObject& o = GameObject::Create("Shape", &parent);
    o.transform.setLocalPosition({1, 0, 0});
    o.transform.setLocalScale(c.scale);
    o.transform.setLocalRotation(c.rotation);
    Collider2D* col = nullptr;
    if (c.circle) {
        auto& circle = o.AddComponent<CircleCollider2D>();
        circle.radius = c.sizeOrRadius.x;
        col = &circle;
    } else {
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = c.sizeOrRadius;
        col = &box;
    }
    col->offset = c.offset;
    Bounds b = col->bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-5f);
    EXPECT_NEAR(b.size.x, c.size.x, 1e-5f);
    EXPECT_NEAR(b.size.y, c.size.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Physics2DBoundsTest,
    ::testing::Values(BoundsCase{"BoxScaled", false, {1, 1}, {0, 0}, {0.5f, 2, 1}, 0, {1, 1}, {1, 0}, {0.5f, 2}},
                      BoundsCase{"BoxUnderScaledParent", false, {1, 1}, {0.5f, 0}, {1, 1, 1}, 0, {2, 3}, {3, 0}, {2, 3}},
                      BoundsCase{"BoxQuarterTurn", false, {2, 1}, {1, 0}, {1, 1, 1}, 90, {1, 1}, {1, 1}, {1, 2}},
                      BoundsCase{"BoxMirrored", false, {1, 1}, {0, 0}, {-0.5f, 2, 1}, 0, {1, 1}, {1, 0}, {0.5f, 2}},
                      BoundsCase{"CircleTakesTheLargerScale", true, {0.5f, 0}, {0, 0}, {0.5f, 2, 1}, 0, {1, 1},
                                 {1, 0}, {2, 2}},
                      BoundsCase{"CircleOffsetScaled", true, {0.25f, 0}, {0, 1}, {1, 1, 1}, 0, {2, 2}, {2, 2}, {1, 1}}),
    CaseName<Physics2DBoundsTest::ParamType>);

// ---- bouncing ----------------------------------------------------------------------------

struct BounceCase {
    const char* name;
    float speed;
};

class Physics2DBounceTest : public Physics2DTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Physics2DBounceTest, BallInsideFourWallsKeepsItsSpeedForTenSeconds) {
    const float speed = GetParam().speed;
    MakeWalls(5.4f, 9.6f);
    // Close to a corner so that even the slow ball bounces several times.
    GameObject& ball = MakeBall("Ball", {2.4f, -4.3f}, Vector2{0.6f, -0.8f} * speed);
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    float worst = 0;
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        worst = std::max(worst, std::fabs(rb.velocity().magnitude() - speed) / speed);
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_GE(ProbeOf(ball).count(false), 2);
    Bounds area{{0, 0}, {5.4f, 9.6f}};
    Vector3 p = ball.transform.position();
    EXPECT_TRUE(p.x > area.min().x && p.x < area.max().x && p.y > area.min().y && p.y < area.max().y);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Physics2DBounceTest,
                         ::testing::Values(BounceCase{"Shot", 12}, BounceCase{"Crawling", 0.3f}),
                         CaseName<Physics2DBounceTest::ParamType>);

// ---- balls: who moves them -----------------------------------------------------------------

TEST_F(Physics2DTest, BallsOnLayersThatMeetAreLeftToBox2DUntilOneIsLeft) {
    // On the default layer balls meet balls: the ball stepper cannot take them, Box2D bounces
    // them off each other; once one is gone the other is a lone ball again and the stepper
    // carries it on from where it was.
    GameObject& a = MakeBall("A", {-1, 0}, {4, 0});
    GameObject& b = MakeBall("B", {1, 0}, {-4, 0});
    for (GameObject* ball : {&a, &b}) ball->children().front()->layer = Layer("Default");
    Physics2D& physics = *Physics2D::instance();
    Steps(1);
    EXPECT_EQ(physics.sweptBodyCount(), 0);
    Steps(20);
    EXPECT_TRUE(std::any_of(ProbeOf(a).hits.begin(), ProbeOf(a).hits.end(), [](const PhysicsProbe::Hit& h) { return h.other == "BCollider"; }));
    auto& rb = *a.GetComponent<Rigidbody2D>();
    EXPECT_LT(rb.velocity().x, 0) << "bounced off B";

    DestroyImmediate(&b);
    Steps(1);
    EXPECT_EQ(physics.sweptBodyCount(), 1);
    Vector2 from = rb.position(), v = rb.velocity();
    Steps(10);
    EXPECT_NEAR(rb.position().x, from.x + v.x * 10 / 60, 1e-4f);
    EXPECT_NEAR(a.transform.position().x, rb.position().x, 1e-5f);
}

TEST_F(Physics2DTest, AKinematicBodyMovingIntoARestingBallSendsItOff) {
    GameObject& paddle = MakeBox("Paddle", {-1, 0}, {0.2f, 1});
    auto& body = paddle.AddComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    body.setVelocity({3, 0});
    GameObject& ball = MakeBall("Ball", {0, 0}, {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        // The ball's centre never comes within a radius of the paddle's face.
        EXPECT_GE(rb.position().x - paddle.transform.position().x, 0.1f + kBallRadius - 1e-3f) << "step " << i;
    }
    ASSERT_EQ(ProbeOf(ball).count(false), 1);
    EXPECT_NEAR(rb.velocity().x, 6, 1e-3f) << "a full bounce off a wall coming at 3 units/s";
    EXPECT_NEAR(ProbeOf(ball).hits[0].collision.normal.x, 1, 1e-4f);
}

TEST_F(Physics2DTest, SeveralContactsInOneStepReachTheComponentsInTheOrderTheyHappened) {
    // A corridor narrower than one step's travel: the ball crosses it several times a step and
    // every wall it meets hears of it, left and right by turns.
    MakeBox("Left", {-0.2f, 0}, {0.2f, 8});
    MakeBox("Right", {0.2f, 0}, {0.2f, 8});
    GameObject& ball = MakeBall("Ball", {0, 0}, {30, 0.5f});
    Steps(1);
    const auto& hits = ProbeOf(ball).hits;
    ASSERT_GE(hits.size(), 3u);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].other, i % 2 == 0 ? "Right" : "Left") << "contact " << i;
        EXPECT_NEAR(hits[i].collision.point.x, i % 2 == 0 ? 0.1f : -0.1f, 1e-4f);
    }
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().magnitude(), Vector2(30, 0.5f).magnitude(), 1e-3f);
}

TEST_F(Physics2DTest, ABallUnderATurnedScaledParentIsPlacedFromItsBody) {
    GameObject& holder = GameObject::Create("Holder");
    holder.transform.setLocalPosition({1, 1, 0});
    holder.transform.setLocalRotation(90);
    holder.transform.setLocalScale({2, 2, 1});
    GameObject& ball = MakeBall("Ball", {0, 0}, {0, 0});
    ball.transform.SetParent(&holder.transform, false);
    ball.transform.setLocalPosition({0.5f, 0, 0});  // one unit above the holder in the world
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    Steps(1);
    EXPECT_NEAR(rb.position().x, 1, 1e-5f);
    EXPECT_NEAR(rb.position().y, 2, 1e-5f);
    rb.setVelocity({3, 0});
    rb.setAngularVelocity(90);
    Steps(30);
    EXPECT_NEAR(rb.position().x, 2.5f, 1e-4f);
    Vector3 world = ball.transform.position();
    EXPECT_NEAR(world.x, rb.position().x, 1e-4f);
    EXPECT_NEAR(world.y, rb.position().y, 1e-4f);
    EXPECT_NEAR(ball.transform.rotation(), rb.rotation(), 1e-3f);
    EXPECT_GT(rb.rotation(), 90 + 40) << "turned by its angular velocity";
}

// ---- a ball that stops being one ---------------------------------------------------------

struct HomeChangeCase {
    const char* name;
    void (*leave)(GameObject& ball);  // makes the ball a body Box2D has to move
    void (*comeBack)(GameObject& ball);  // and a ball again
    bool turns;  // its centre of mass stays in the circle meanwhile, so it may spin throughout
};

class Physics2DHomeTest : public Physics2DTest, public ::testing::WithParamInterface<HomeChangeCase> {};

TEST_P(Physics2DHomeTest, ABallMovedToBox2DAndBackKeepsItsPositionAndVelocity) {
    // Its circle sits off the body's origin and the body is turned: the stepper keeps the circle's
    // centre, Box2D the origin, so a move between them that mixed the two up would make it jump.
    GameObject& ball = MakeBall("Ball", {-1, 0.5f}, {0, 0});
    ball.transform.setLocalRotation(30);
    const Vector2 offset{0.2f, 0};
    ball.children().front()->transform.setLocalPosition(offset);
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.angularDrag = 0;
    Physics2D& physics = *Physics2D::instance();
    Steps(1);
    ASSERT_EQ(physics.sweptBodyCount(), 1);

    const Vector2 v{3, -1.5f};
    const float spin = GetParam().turns ? 90.0f : 0.0f;  // degrees/s
    rb.setVelocity(v);
    rb.setAngularVelocity(spin);
    const float turn0 = rb.rotation();
    const Vector2 center0 = rb.position() + RotateDegrees(offset, turn0);
    int step = 0;
    auto stepAndCheck = [&](int n, int swept, const char* phase) {
        for (int i = 0; i < n; ++i) {
            Steps(1);
            ++step;
            ASSERT_EQ(physics.sweptBodyCount(), swept) << phase;
            const float t = static_cast<float>(step) / 60;
            const float turn = turn0 + spin * t;
            const Vector2 origin = center0 + v * t - RotateDegrees(offset, turn);
            EXPECT_NEAR(rb.position().x, origin.x, 1e-4f) << phase << ", step " << step;
            EXPECT_NEAR(rb.position().y, origin.y, 1e-4f) << phase << ", step " << step;
            EXPECT_NEAR(rb.rotation(), turn, 1e-3f) << phase << ", step " << step;
            EXPECT_NEAR(rb.velocity().x, v.x, 1e-4f) << phase << ", step " << step;
            EXPECT_NEAR(rb.velocity().y, v.y, 1e-4f) << phase << ", step " << step;
            EXPECT_NEAR(rb.angularVelocity(), spin, 1e-3f) << phase << ", step " << step;
            EXPECT_NEAR(ball.transform.position().x, origin.x, 1e-4f) << phase << ", step " << step;
        }
    };
    stepAndCheck(5, 1, "a ball");
    GetParam().leave(ball);
    stepAndCheck(10, 0, "Box2D's");
    GetParam().comeBack(ball);
    stepAndCheck(10, 1, "a ball again");
}

GameObject& CircleOf(GameObject& ball) { return *ball.children().front(); }

INSTANTIATE_TEST_SUITE_P(
    Changes, Physics2DHomeTest,
    ::testing::Values(
        HomeChangeCase{"SecondCollider",
                       [](GameObject& ball) {
                           GameObject& extra = GameObject::Create("Extra", &ball);
                           extra.layer = ball.layer;
                           extra.AddComponent<BoxCollider2D>().isTrigger = true;  // no mass of its own
                       },
                       [](GameObject&) { DestroyImmediate(GameObject::Find("Extra")); }, true},
        HomeChangeCase{"Friction",
                       [](GameObject& ball) { CircleOf(ball).GetComponent<CircleCollider2D>()->friction = 0.2f; },
                       [](GameObject& ball) { CircleOf(ball).GetComponent<CircleCollider2D>()->friction = 0; }, true},
        HomeChangeCase{"AnotherBodyOnALayerItMeets",
                       [](GameObject&) {
                           GameObject& other = GameObject::Create("Other");
                           other.transform.setLocalPosition({0, 50, 0});
                           other.AddComponent<Rigidbody2D>();
                           other.AddComponent<CircleCollider2D>();  // on the default layer, which balls meet
                       },
                       [](GameObject&) { DestroyImmediate(GameObject::Find("Other")); }, true},
        // These two put Box2D's centre of mass at the origin: the same motion only without a turn.
        HomeChangeCase{"CircleMadeATrigger",
                       [](GameObject& ball) { CircleOf(ball).GetComponent<CircleCollider2D>()->isTrigger = true; },
                       [](GameObject& ball) { CircleOf(ball).GetComponent<CircleCollider2D>()->isTrigger = false; },
                       false},
        HomeChangeCase{"Kinematic",
                       [](GameObject& ball) { ball.GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic; },
                       [](GameObject& ball) { ball.GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Dynamic; },
                       false}),
    CaseName<Physics2DHomeTest::ParamType>);

// ---- data --------------------------------------------------------------------------------

TEST_F(Physics2DTest, TemplateFieldsReachTheComponentsAndBrokenValuesStop) {
    std::filesystem::path previous = Assets::Root();
    Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/physics_data");
    GameObject& ball = Instantiate(Templates::Load("Ball"), {0, 1, 0}, 0);
    auto* rb = ball.GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->mass, 2);
    EXPECT_FLOAT_EQ(rb->gravityScale, 0);
    EXPECT_FALSE(rb->continuous);
    auto* circle = ball.FindChild("Collider")->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->radius, 0.09f);
    EXPECT_EQ(ball.FindChild("Collider")->layer, Layer("Ball"));
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    const std::pair<const char*, const char*> broken[] = {
        {"NegativeRadius", "field \"radius\""}, {"UnknownBodyType", "field \"bodyType\""}, {"ZeroMass", "field \"mass\""}};
    for (const auto& [name, field] : broken) {
        try {
            Templates::Load(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
    }
    Assets::SetRoot(previous);
}

}  // namespace
}  // namespace bs::test
