// The component registry's declarations: shown fields and singletons.
#include <fstream>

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

BS_REGISTER_COMPONENT(Gauge)
BS_REGISTER_COMPONENT(Hub)
BS_REGISTER_COMPONENT(HubReader)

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

TEST_F(RegistryTest, TemplatePrototypeNeverPublishesItsSingleton) {
    GameObject& holder = GameObject::Create("holder");
    holder.AddComponent<Hub>();
    Hub* live = Hub::instance();
    std::unique_ptr<GameObject> detached = ObjectBuilder::Copy(holder);
    EXPECT_EQ(Hub::instance(), live) << "a copy without lifecycle is not live";
}

}  // namespace
}  // namespace bs::test
