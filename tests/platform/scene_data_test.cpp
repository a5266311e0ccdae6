// Scene and template data: loading, references, copies, the scene list and broken files.
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/data/json.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene_files.h"
#include "platform/temp_folder.h"
#include "scene_test_support.h"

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

// A scene of several files: the objects of each included file stand in place of its entry,
// at whatever level, and references reach across the files.
TEST_F(SceneDataTest, IncludedFilesComposeOneSceneInOrder) {
    Scene& scene = engine->scenes().LoadFile(FixtureRoot() + "/composed/scene.json");
    std::vector<std::string> roots;
    for (const auto& r : scene.roots()) roots.push_back(r->name);
    EXPECT_EQ(roots, (std::vector<std::string>{"Front", "Host", "Back"}));
    std::vector<std::string> children;
    for (const auto& c : At("Host").children()) children.push_back(c->name);
    EXPECT_EQ(children, (std::vector<std::string>{"Own", "Guest", "Visitor"}));
    // Creation order, which is the order every per-frame step runs in.
    EXPECT_EQ(log(), (std::vector<std::string>{"front:Awake", "leaf:Awake", "host:Awake", "own:Awake", "guest:Awake",
                                               "visitor:Awake", "back:Awake", "front:OnEnable", "leaf:OnEnable",
                                               "host:OnEnable", "own:OnEnable", "guest:OnEnable", "visitor:OnEnable",
                                               "back:OnEnable"}));
    EXPECT_EQ(Get<Recorder>("Host").target.get(), &At("Front/Leaf"));          // into an included file
    EXPECT_EQ(Get<Recorder>("Host").peer.get(), &Get<Recorder>("Back"));
    EXPECT_EQ(Get<Recorder>("Front/Leaf").target.get(), &At("Host/Guest"));    // between two of them
    Recorder& guest = Get<Recorder>("Host/Guest");
    EXPECT_EQ(guest.target.get(), &At("Back"));
    EXPECT_EQ(guest.peer.get(), &Get<Recorder>("Host"));                       // back to the including file
    ASSERT_EQ(guest.others.size(), 2u);
    EXPECT_EQ(guest.others[0].get(), &At("Host/Guest"));
    EXPECT_EQ(guest.others[1].get(), &At("Host/Own"));
    EXPECT_EQ(Get<Recorder>("Host/Visitor").target.get(), &At("Front/Leaf"));  // two includes down
    EXPECT_EQ(Get<Recorder>("Back").peer.get(), &Get<Recorder>("Host/Guest"));
    EXPECT_EQ(scene.name, "scene");
}

struct IncludeCase {
    const char* file;      // under composed/broken/
    const char* blamed;    // the file the message starts with, under composed/broken/
    std::vector<std::string> mustContain;
};

void PrintTo(const IncludeCase& c, std::ostream* os) { *os << c.file; }

class BrokenIncludeTest : public SceneDataTest, public ::testing::WithParamInterface<IncludeCase> {};

TEST_P(BrokenIncludeTest, StopsNamingTheFileAtFault) {
    const IncludeCase& c = GetParam();
    const std::string folder = FixtureRoot() + "/composed/broken/";
    try {
        engine->scenes().LoadFile(folder + c.file);
        FAIL() << "loaded " << c.file;
    } catch (const DataError& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind(folder + c.blamed + ": ", 0), 0u) << m;
        for (const auto& part : c.mustContain) EXPECT_NE(m.find(part), std::string::npos) << part << " in: " << m;
    }
    EXPECT_EQ(GameObject::Find("Host"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenIncludeTest,
    ::testing::Values(
        IncludeCase{"field_in_included.json", "parts/misspelt.json",
                    {"object \"Host/Inner\"", "field \"lable\"", "unknown field of Recorder"}},
        // Found once every object exists, after the included file was left.
        IncludeCase{"ref_in_included.json", "parts/dangling.json",
                    {"object \"Host/Inner\"", "field \"target\"", "no object at \"Host/Nope\""}},
        IncludeCase{"missing_include.json", "missing_include.json",
                    {"object \"Host\"", "field \"include\"", "no file", "parts/nowhere.json"}},
        IncludeCase{"not_a_list.json", "parts/scene_like.json", {"must hold a list of objects, not an object"}},
        IncludeCase{"includes_itself.json", "includes_itself.json", {"closes a loop of includes"}},
        IncludeCase{"cycle.json", "parts/pong.json",
                    {"object \"Host/Pong\"", "\"ping.json\" closes a loop of includes",
                     "broken/cycle.json -> ", "broken/parts/ping.json -> ", "broken/parts/pong.json -> "}},
        IncludeCase{"absolute_path.json", "absolute_path.json", {"is an absolute path"}},
        IncludeCase{"climbs_out.json", "climbs_out.json", {"lies outside the assets folder"}},
        IncludeCase{"include_with_name.json", "include_with_name.json", {"holds \"include\" alone, not \"name\""}}),
    [](const auto& p) {
        std::string n = p.param.file;
        return n.substr(0, n.find('.'));
    });

// A chain of includes as long as allowed loads; one more file is refused where it is named.
TEST_F(SceneDataTest, IncludeChainsStopAtTheirDepthLimit) {
    TempFolder folder;
    Assets::SetRoot(folder.path());
    auto write = [&](int files) {
        const int last = files - 1;
        for (int i = 0; i < last; ++i)
            std::ofstream(folder / (std::to_string(i) + ".json"))
                << (i == 0 ? R"({"objects": [{"include": "1.json"}]})"
                           : "[{\"include\": \"" + std::to_string(i + 1) + ".json\"}]");
        std::ofstream(folder / (std::to_string(last) + ".json")) << R"([{"name": "End"}])";
    };
    write(SceneFiles::kMaxIncludeDepth + 1);
    engine->scenes().LoadFile(folder / "0.json");
    EXPECT_NE(GameObject::Find("End"), nullptr);

    write(SceneFiles::kMaxIncludeDepth + 2);
    const std::string blamed = (folder / (std::to_string(SceneFiles::kMaxIncludeDepth) + ".json")).string();
    try {
        engine->scenes().LoadFile(folder / "0.json");
        FAIL() << "a chain of " << SceneFiles::kMaxIncludeDepth + 1 << " included files loaded";
    } catch (const DataError& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind(blamed + ": field \"include\": includes nested deeper than 16 files", 0), 0u) << m;
    }
}

// A scene given as data (the fuzz target's) reaches no file: its include entries are refused.
TEST_F(SceneDataTest, SceneGivenAsDataIncludesNothing) {
    Json doc = Json::parse(R"({"objects": [{"name": "Host", "children": [{"include": "parts/back.json"}]}]})");
    try {
        ObjectBuilder::BuildScene(SceneFiles::Given(doc, FixtureRoot() + "/composed/given.json"));
        FAIL() << "built an include of a given scene";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("given.json: object \"Host\": field \"include\""), std::string::npos)
            << e.what();
    }
}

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
