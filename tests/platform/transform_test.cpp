// World placement through parents and re-parenting.
#include "scene_test_support.h"

namespace bs::test {
namespace {

class TransformTest : public SceneTest {};

// Compares with a small tolerance, since rotation and division leave rounding errors that an exact
// comparison would report.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPositionFollowsParentTranslationRotationAndScale) {
    GameObject& p = GameObject::Create("p");
    p.transform.setLocalPosition({1, 1, 5});
    p.transform.setLocalRotation(90);
    p.transform.setLocalScale({2, 3, 0});
    GameObject& c = GameObject::Create("c", &p);
    c.transform.setLocalPosition({1, 0, 1});
    // Scaled to (2, 0), rotated a quarter turn to (0, 2); depth only offset, even at zero z scale.
    ExpectNear(c.transform.position(), {1, 3, 6});
    EXPECT_FLOAT_EQ(c.transform.rotation(), 90);
    ExpectNear(c.transform.lossyScale(), {2, 3, 0});
    // The parent's own position, so the local one must come out as zero. The parent's z scale is
    // 0, and dividing the depth by it would spoil the result.
    c.transform.setPosition({1, 1, 5});
    ExpectNear(c.transform.localPosition(), {0, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    GameObject& a = GameObject::Create("a");
    a.transform.setLocalPosition({3, 4, 0});
    a.transform.setLocalScale({0.5f, 0.5f, 1});
    GameObject& b = GameObject::Create("b");
    b.transform.setLocalPosition({-1, 2, 0});
    b.transform.setLocalScale({2, 2, 1});

    // Keeping the world placement means solving for new local values: (-1 - 3) / 0.5 = -8 and (2 -
    // 4) / 0.5 = -4.
    b.transform.SetParent(&a.transform, true);
    ExpectNear(b.transform.position(), {-1, 2, 0});
    ExpectNear(b.transform.lossyScale(), {2, 2, 1});
    ExpectNear(b.transform.localPosition(), {-8, -4, 0});

    // Without keeping the world placement the local values stay, so (-8, -4) now counts from the
    // world's origin.
    b.transform.SetParent(nullptr, false);
    ExpectNear(b.transform.position(), {-8, -4, 0});
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    GameObject& o = GameObject::Create("o");
    o.AddComponent<Recorder>().label = "o";
    // Drops what was noted while the object was set up, so that the log holds just what the move
    // causes.
    log().clear();
    o.SetParent(&hidden);
    EXPECT_EQ(log(), (std::vector<std::string>{"o:OnDisable"}));
    EXPECT_FALSE(o.activeInHierarchy());
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendant) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a);
    // b already hangs below a, so this would close a loop. The call is ignored and both links stay
    // as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace bs::test
