// Scene and template data: loading, references, copies, the scene list and broken files.
#include <chrono>
#include <thread>

#include "platform/scene/build_settings.h"
#include "scene_test_support.h"
#include "temp_folder.h"

namespace bs::test {
namespace {

class SceneDataTest : public SceneTest {};

TEST_F(SceneDataTest, SceneFileBuildsObjectsWithResolvedReferences) {
    engine->scenes().LoadIndex(0);
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    GameObject* child = root->FindChild("Child");
    ASSERT_NE(child, nullptr);
    auto* rec = child->GetComponent<Recorder>();
    EXPECT_EQ(rec->label, "child");
    EXPECT_EQ(rec->target.get(), root);
    EXPECT_EQ(rec->peer.get(), root->GetComponent<Recorder>());
    ASSERT_EQ(rec->others.size(), 2u);
    EXPECT_EQ(rec->others[0].get(), child);
    EXPECT_EQ(rec->others[1].get(), child);  // "." is the owner
    EXPECT_EQ(child->tag, "Marked");
    EXPECT_FLOAT_EQ(child->transform.position().y, 2.0f);
    // Awake of the whole file comes before any OnEnable.
    EXPECT_EQ(log(), (std::vector<std::string>{"root:Awake", "child:Awake", "root:OnEnable", "child:OnEnable"}));
}

TEST_F(SceneDataTest, TemplateLoadsOnceAndInstancesAreLive) {
    const GameObject& proto = Templates::Load("Pair");
    EXPECT_EQ(&proto, &Templates::Load("Pair"));
    EXPECT_TRUE(log().empty());  // a prototype never runs
    GameObject& a = Instantiate(proto, {3, 0, 0}, 0);
    auto* rec = a.GetComponent<Recorder>();
    EXPECT_EQ(rec->value, 7);
    EXPECT_EQ(rec->target.get(), a.FindChild("Half"));
    EXPECT_EQ(a.layer, 1);
    EXPECT_NEAR(rec->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(a.FindChild("Half")->transform.position().x, 4.0f, 1e-5f);
    EXPECT_EQ(log(), (std::vector<std::string>{"pair:Awake", "half:Awake", "pair:OnEnable", "half:OnEnable"}));
}

TEST_F(SceneDataTest, CopyRemapsInternalReferencesAndKeepsExternalOnes) {
    GameObject& outside = GameObject::Create("outside");
    GameObject& original = Instantiate(Templates::Load("Pair"));
    GameObject* half = original.FindChild("Half");
    auto* halfRec = half->GetComponent<Recorder>();
    halfRec->target = &outside;
    original.GetComponent<Recorder>()->value = 42;
    Frames(1);

    GameObject& copy = Instantiate(original, {0, 5, 0}, 0);
    auto* copyRec = copy.GetComponent<Recorder>();
    GameObject* copyHalf = copy.FindChild("Half");
    ASSERT_NE(copyHalf, nullptr);
    EXPECT_EQ(copyRec->value, 42);                // serialised fields come along
    EXPECT_EQ(copyRec->target.get(), copyHalf);   // inside the tree: the copy's own child
    EXPECT_EQ(copyHalf->GetComponent<Recorder>()->peer.get(), copyRec);
    EXPECT_EQ(copyHalf->GetComponent<Recorder>()->target.get(), &outside);  // outside: unchanged
    EXPECT_FLOAT_EQ(copy.transform.position().y, 5.0f);
}

TEST_F(SceneDataTest, CopyOfAChildUnderAnInactiveParentIsLiveElsewhere) {
    GameObject& holder = GameObject::Create("holder");
    GameObject& ball = GameObject::Create("ball", &holder);
    ball.AddComponent<Recorder>().label = "ball";
    GameObject& container = GameObject::Create("container");
    holder.SetActive(false);
    log().clear();
    GameObject& copy = Instantiate(ball, {1, 1, 0}, 0, &container.transform);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(container.transform.childCount(), 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"ball:Awake", "ball:OnEnable"}));
}

TEST_F(SceneDataTest, SceneListLoadReplacesAllButPersistentObjects) {
    engine->scenes().LoadIndex(0);
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep = &keeper;
    Ref<GameObject> root = GameObject::Find("Root");
    SceneManager::LoadScene(1);
    EXPECT_TRUE(root);  // takes effect at the start of the next frame
    Frames(1);
    EXPECT_FALSE(root);
    EXPECT_TRUE(keep);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
}

TEST_F(SceneDataTest, BackgroundLoadWaitsForActivationToBeAllowed) {
    engine->scenes().LoadIndex(0);
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    // The file is read on a worker thread: give it real time.
    for (int i = 0; i < 2000 && op->progress < 0.9f; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    Frames(5);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
}

// A build without threads reads a background load's file on the main thread, at the next step:
// the file as it is then.
TEST(SceneReadsTest, ADeferredReadTakesTheFileAsItIsAtTheNextStep) {
    TempFolder tmp;
    const auto first = tmp.path() / "first.json", second = tmp.path() / "second.json";
    std::ofstream(first) << R"({"objects": [{"name": "First"}]})";
    std::ofstream(second) << R"({"objects": [{"name": "Before"}]})";
    BuildSettings build;
    build.scenes = {first.string(), second.string()};
    Engine engine(build);
    engine.scenes().SetBackgroundReads(SceneReads::deferred);
    engine.scenes().LoadIndex(0);
    auto op = SceneManager::LoadSceneAsync(1);
    std::ofstream(second) << R"({"objects": [{"name": "After"}]})";
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(op->isDone) << "read and installed in the frame after the one that asked";
    EXPECT_NE(GameObject::Find("After"), nullptr);
    EXPECT_EQ(GameObject::Find("First"), nullptr);
}

TEST_F(SceneDataTest, MethodBindingCallsTheBoundMethod) {
    GameObject& o = GameObject::Create("o");
    o.AddComponent<Recorder>().label = "o";
    MethodBinding b{&o, "Recorder", "Poke"};
    b.Invoke();
    EXPECT_EQ(log().back(), "o:Poke");
}

struct BrokenCase {
    const char* file;
    std::vector<std::string> mustContain;
};

class BrokenDataTest : public SceneDataTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDataTest, StopsWithAMessageNamingWhereAndWhat) {
    const BrokenCase& c = GetParam();
    std::string file = FixtureRoot() + "/broken/" + c.file;
    try {
        engine->scenes().LoadFile(file);
        FAIL() << "loaded " << c.file;
    } catch (const DataError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find(c.file), std::string::npos) << m;
        for (const auto& part : c.mustContain) EXPECT_NE(m.find(part), std::string::npos) << m;
    }
    // Nothing half-built is left behind.
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDataTest,
    ::testing::Values(
        BrokenCase{"misspelt_field.json", {"object \"A\"", "field \"lable\"", "unknown field of Recorder"}},
        BrokenCase{"unknown_type.json", {"object \"A\"", "unknown component type \"Recorderr\""}},
        BrokenCase{"wrong_type.json", {"field \"value\"", "expected an integer"}},
        BrokenCase{"float_for_int.json", {"field \"value\"", "expected an integer"}},
        BrokenCase{"dangling_ref.json", {"object \"A/B\"", "field \"target\"", "no object at \"A/Nope\""}},
        BrokenCase{"unknown_object_key.json", {"field \"colour\"", "unknown object key"}},
        BrokenCase{"bad_colour.json", {"field \"tint\"", "between 0 and 1"}},
        BrokenCase{"unknown_layer.json", {"field \"layer\"", "unknown layer \"Water\""}},
        BrokenCase{"truncated.json", {"not valid JSON"}},
        BrokenCase{"ref_without_component.json", {"field \"peer\"", "has no Recorder"}},
        BrokenCase{"missing_file.json", {"cannot be read"}}),
    [](const auto& p) {
        std::string n = p.param.file;
        return n.substr(0, n.find('.'));
    });

TEST_F(SceneDataTest, MissingTemplateNamesTheFile) {
    try {
        Templates::Load("Nothing");
        FAIL();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/Nothing.json"), std::string::npos);
    }
    EXPECT_THROW(Templates::Load("../build"), DataError);
}

}  // namespace
}  // namespace bs::test
