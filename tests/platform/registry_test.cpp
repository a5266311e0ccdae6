// The component registry's declarations: shown fields, singletons, enumerations by name,
// required singletons and unique type names.
#include <fstream>
#include <stdexcept>

#include "platform/data/json.h"
#include "platform/physics/physics2d.h"
#include "scene_test_support.h"
#include "temp_folder.h"

namespace bs::test {
namespace {

/// A serialised setting and a piece of runtime state.
class Gauge : public Component {
    BS_COMPONENT(Gauge, Component)
public:
    int capacity = 10;
    int level = 0;
    static void Describe(TypeBuilder<Gauge>& t) { t.Field("capacity", &Gauge::capacity).Shown("level", &Gauge::level); }
};

BS_ENUM(Mood, calm, busy, asleep)

/// A serialised setting and a piece of runtime state.
class Moody : public Component {
    BS_COMPONENT(Moody, Component)
public:
    Mood mood = Mood::calm;
    Mood shownMood = Mood::busy;
    static void Describe(TypeBuilder<Moody>& t) { t.Field("mood", &Moody::mood).Shown("shownMood", &Moody::shownMood); }
};

/// A singleton that runs after everything listed in an order table.
class Hub : public Component, public Singleton<Hub> {
    BS_COMPONENT(Hub, Component)
public:
    static void Describe(TypeBuilder<Hub>&) {}
};

/// Runs its Awake before the Hub's and notes whether the Hub was already there.
class HubReader : public Component {
    BS_COMPONENT(HubReader, Component)
public:
    Hub* seen = nullptr;
    static void Describe(TypeBuilder<HubReader>& t) { t.Order(TestOrder::early); }
    void Awake() override { seen = Hub::instance(); }
};

/// Cannot work without a Hub in its scene.
class Spoke : public Component {
    BS_COMPONENT(Spoke, Component)
public:
    static void Describe(TypeBuilder<Spoke>& t) { t.Requires<Hub>(); }
};

/// A singleton whose first instance keeps the slot.
class Keeper : public Component, public Singleton<Keeper, SingletonRule::firstStays> {
    BS_COMPONENT(Keeper, Component)
public:
    static void Describe(TypeBuilder<Keeper>&) {}
};

/// Derives from the Hub: holds a Hub's place in a scene.
class BigHub : public Hub {
    BS_COMPONENT(BigHub, Hub)
public:
    static void Describe(TypeBuilder<BigHub>&) {}
};

BS_REGISTER_COMPONENT(Gauge)
BS_REGISTER_COMPONENT(Moody)
BS_REGISTER_COMPONENT(Spoke)
BS_REGISTER_COMPONENT(BigHub)
BS_REGISTER_COMPONENT(Hub)
BS_REGISTER_COMPONENT(HubReader)
BS_REGISTER_COMPONENT(Keeper)

class RegistryTest : public SceneTest {
protected:
    /// Writes a scene file with these objects and loads it.
    Scene& LoadObjects(const std::string& objects) {
        std::filesystem::path file = folder.path() / "scene.json";
        std::ofstream(file) << "{\"objects\": " << objects << "}\n";
        return engine->scenes().LoadFile(file);
    }
    /// The DataError text of loading these objects, or "" when they load.
    std::string LoadError(const std::string& objects) {
        try {
            LoadObjects(objects);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    TempFolder folder;
};

TEST_F(RegistryTest, ShownFieldIsDumpedButNeverReadFromData) {
    std::string error = LoadError(R"([{"name": "A", "components": [{"type": "Gauge", "level": 3}]}])");
    EXPECT_NE(error.find("scene.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field \"level\""), std::string::npos) << error;
    EXPECT_NE(error.find("runtime state of Gauge"), std::string::npos) << error;

    LoadObjects(R"([{"name": "A", "components": [{"type": "Gauge", "capacity": 4}]}])");
    Gauge* g = GameObject::Find("A")->GetComponent<Gauge>();
    g->level = 7;
    const FieldInfo* level = g->type().FindField("level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->shown);
    EXPECT_EQ(level->write(*g), 7);
}

TEST_F(RegistryTest, CopyTakesSerialisedFieldsAndLeavesRuntimeStateAtItsStart) {
    GameObject& original = GameObject::Create("original");
    Gauge& g = original.AddComponent<Gauge>();
    g.capacity = 4;
    g.level = 7;
    Gauge* copy = Instantiate(original).GetComponent<Gauge>();
    EXPECT_EQ(copy->capacity, 4);
    EXPECT_EQ(copy->level, 0);
}

TEST_F(RegistryTest, SingletonIsPublishedBeforeAnyAwakeOfItsLoadAndClearedWhenDestroyed) {
    // The reader's type runs first, yet its Awake already finds the hub loaded with it.
    LoadObjects(R"([{"name": "Reader", "components": [{"type": "HubReader"}]},
                   {"name": "Hub", "components": [{"type": "Hub"}]}])");
    Hub* first = GameObject::Find("Hub")->GetComponent<Hub>();
    EXPECT_EQ(GameObject::Find("Reader")->GetComponent<HubReader>()->seen, first);
    EXPECT_EQ(Hub::instance(), first);

    // With two alive the later one holds the slot; the earlier one's end leaves it there.
    GameObject& second = GameObject::Create("Hub2");
    Hub& later = second.AddComponent<Hub>();
    EXPECT_EQ(Hub::instance(), &later);
    DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Hub::instance(), &later);
    Destroy(&second);
    EXPECT_EQ(Hub::instance(), &later) << "destruction waits for the flush";
    Frames(1);
    EXPECT_EQ(Hub::instance(), nullptr);
}

TEST_F(RegistryTest, WithTheFirstStaysRuleALaterInstanceLosesItsObject) {
    GameObject& firstObject = GameObject::Create("K1");
    Keeper& first = firstObject.AddComponent<Keeper>();
    GameObject& secondObject = GameObject::Create("K2");
    secondObject.AddComponent<Keeper>();
    EXPECT_EQ(Keeper::instance(), &first);
    EXPECT_TRUE(secondObject.destroyRequested());
    Frames(1);
    EXPECT_EQ(GameObject::Find("K2"), nullptr);
    EXPECT_EQ(Keeper::instance(), &first) << "the later one's end leaves the slot alone";
    DestroyImmediate(&firstObject);
    EXPECT_EQ(Keeper::instance(), nullptr);
}

TEST_F(RegistryTest, TemplatePrototypeNeverPublishesItsSingleton) {
    GameObject& holder = GameObject::Create("holder");
    holder.AddComponent<Hub>();
    Hub* live = Hub::instance();
    std::unique_ptr<GameObject> detached = ObjectBuilder::Copy(holder);
    EXPECT_EQ(Hub::instance(), live) << "a copy without lifecycle is not live";
}

TEST_F(RegistryTest, EnumerationsAreReadAndDumpedByName) {
    struct Case {
        const char* value;
        const char* error;  // "" when it loads
    };
    const Case cases[] = {
        {"\"asleep\"", ""},
        {"2", "expected the name of a Mood: \"calm\", \"busy\" or \"asleep\""},
        {"\"Asleep\"", "\"Asleep\" is no Mood; expected \"calm\", \"busy\" or \"asleep\""},
        {"\"\"", "\"\" is no Mood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string error =
            LoadError(std::string(R"([{"name": "A", "components": [{"type": "Moody", "mood": )") + c.value + "}]}]");
        if (!*c.error) {
            EXPECT_EQ(error, "");
            Moody* m = GameObject::Find("A")->GetComponent<Moody>();
            EXPECT_EQ(m->mood, Mood::asleep);
            EXPECT_EQ(m->type().FindField("mood")->write(*m), "asleep");
            EXPECT_EQ(m->type().FindField("shownMood")->write(*m), "busy");
        } else {
            EXPECT_NE(error.find("field \"mood\""), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(EnumNamesTest, MembersTakeTheirPositions) {
    EXPECT_EQ(EnumNamesOf(Mood{}).names(), (std::vector<std::string>{"calm", "busy", "asleep"}));
    EXPECT_EQ(EnumName(Mood::busy), "busy");
    EXPECT_EQ(EnumNamesOf(Mood{}).Find("asleep"), 2);
    EXPECT_EQ(EnumNamesOf(Mood{}).Find("nap"), -1);
    EXPECT_EQ(EnumNamesOf(Mood{}).Name(7), "");
    EXPECT_EQ(EnumName(RigidbodyType2D::Kinematic), "Kinematic");
}

TEST_F(RegistryTest, SceneMissingARequiredSingletonStopsTheLoadNamingBoth) {
    std::string error = LoadError(R"([{"name": "Wheel", "children": [{"name": "S", "components": [{"type": "Spoke"}]}]}])");
    EXPECT_NE(error.find("scene.json"), std::string::npos) << error;
    EXPECT_NE(error.find("no Hub, which Spoke on \"Wheel/S\" needs"), std::string::npos) << error;
    EXPECT_EQ(GameObject::Find("Wheel"), nullptr) << "nothing of the broken scene is left";
    EXPECT_TRUE(log().empty()) << "no Awake ran";

    // Present anywhere in the scene, inactive or as a derived type, or kept across loads.
    const char* complete[] = {
        R"([{"name": "S", "components": [{"type": "Spoke"}]}, {"name": "H", "components": [{"type": "Hub"}]}])",
        R"([{"name": "S", "components": [{"type": "Spoke"}]},
            {"name": "H", "active": false, "components": [{"type": "BigHub"}]}])",
    };
    for (const char* objects : complete) EXPECT_EQ(LoadError(objects), "") << objects;

    GameObject& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Hub>();
    DontDestroyOnLoad(keeper);
    EXPECT_EQ(LoadError(R"([{"name": "S", "components": [{"type": "Spoke"}]}])"), "");
}

TEST_F(RegistryTest, NeedGivesTheRequiredSingletonAndFailsNamingBothTypes) {
    LoadObjects(R"([{"name": "S", "components": [{"type": "Spoke"}]},
                   {"name": "H", "components": [{"type": "BigHub"}]}])");
    Spoke& spoke = *GameObject::Find("S")->GetComponent<Spoke>();
    EXPECT_EQ(&spoke.Need<Hub>(), GameObject::Find("H")->GetComponent<Hub>());

    // Not declared: a program fault, whether or not one is loaded.
    GameObject::Create("K").AddComponent<Keeper>();
    try {
        spoke.Need<Keeper>();
        FAIL() << "an undeclared singleton was handed out";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Spoke on \"S\" uses Keeper without declaring Requires<Keeper>() in its Describe");
    }

    // Made outside a checked load with none there.
    DestroyImmediate(GameObject::Find("H"));
    try {
        spoke.Need<Hub>();
        FAIL() << "a missing singleton was handed out";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "Spoke on \"S\" needs a Hub, which no loaded scene holds");
    }
}

TEST_F(RegistryTest, SecondTypeUnderATakenNameIsRefusedNamingBothFiles) {
    const ComponentType* before = ComponentRegistry::Instance().Find("Gauge");
    try {
        ComponentRegistry::Instance().Register<Moody>("Gauge", "src/elsewhere/gauge.cpp");
        FAIL() << "registered twice";
    } catch (const std::logic_error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("\"Gauge\" is registered twice"), std::string::npos) << m;
        EXPECT_NE(m.find("registry_test.cpp"), std::string::npos) << m;
        EXPECT_NE(m.find("src/elsewhere/gauge.cpp"), std::string::npos) << m;
    }
    EXPECT_EQ(ComponentRegistry::Instance().Find("Gauge"), before) << "the first type keeps its name";
}

TEST(RegistryDeathTest, TakenNameAtStartStopsTheProgramWithStatus2) {
    EXPECT_EXIT(ComponentRegistry::Instance().RegisterAtStart<Moody>("Gauge", "src/elsewhere/gauge.cpp"),
                ::testing::ExitedWithCode(2), "\"Gauge\" is registered twice");
}

}  // namespace
}  // namespace bs::test
