#include "flow/saved_run.h"

#include "flow/daily_run.h"

#include <cmath>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/base/random.h"
#include "platform/data/json.h"
#include "platform/host/host_sdk.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(SavedRun)

namespace {

int TypeByName(const std::string& name) { return EnumNamesOf(RowObject::ObjectType::NONE).Find(name); }

bool IsFiniteNumber(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Empty when `object` has `field` of the wanted kind; otherwise the complaint.
std::string FieldComplaint(const Json& object, const char* field, const char* kind, bool (*ok)(const Json&)) {
    auto it = object.find(field);
    if (it == object.end()) return std::string("missing \"") + field + "\"";
    if (!ok(*it)) return std::string("\"") + field + "\" is not " + kind;
    return "";
}

bool IsInt(const Json& v) { return v.is_number_integer(); }

struct FieldRule {
    const char* field;
    const char* kind;
    bool (*ok)(const Json&);
};
bool IsPositiveInt(const Json& v) { return v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= 1000000000; }
bool IsCount(const Json& v) { return v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 1000000000; }
bool IsBool(const Json& v) { return v.is_boolean(); }
bool IsUnsigned(const Json& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0); }
bool IsArray(const Json& v) { return v.is_array(); }
bool IsObject(const Json& v) { return v.is_object(); }
bool IsTypeName(const Json& v) {
    if (!v.is_string()) return false;
    int t = TypeByName(v.get<std::string>());
    return t >= 0 && t != static_cast<int>(RowObject::ObjectType::NONE);
}

std::string ValidateObject(const Json& o) {
    if (!o.is_object()) return "is not an object";
    for (const FieldRule& rule : {FieldRule{"type", "a row object kind", IsTypeName},
                                   FieldRule{"x", "a number", IsFiniteNumber},
                                   FieldRule{"y", "a number", IsFiniteNumber},
                                   FieldRule{"rotation", "a number", IsFiniteNumber},
                                   FieldRule{"used", "true or false", IsBool}})
        if (std::string e = FieldComplaint(o, rule.field, rule.kind, rule.ok); !e.empty()) return e;
    if (o["type"] == "BRICK")
        if (std::string e = FieldComplaint(o, "life", "a whole number of at least 1", IsPositiveInt); !e.empty()) return e;
    return "";
}

}  // namespace

void SavedRun::Describe(TypeBuilder<SavedRun>& t) {
    t.Field("storeKey", &SavedRun::storeKey,
            [](const std::string& k) { return k.empty() ? std::string("store key must not be empty") : std::string(); })
        .Field("dailyStoreKey", &SavedRun::dailyStoreKey,
               [](const std::string& k) { return k.empty() ? std::string("store key must not be empty") : std::string(); })
        .Shown("present", &SavedRun::present)
        .Shown("dailyPresent", &SavedRun::dailyPresent)
        .Method("Save", &SavedRun::Save)
        .Method("Discard", &SavedRun::Discard)
        .Requires<GameManager>()
        .Requires<ScoreHandler>()
        .Requires<RowsManager>()
        .Requires<RowsGenerator>()
        .Requires<ShootHandler>()
        .Requires<Pointer>();
}

void SavedRun::Awake() { Check(); }

std::string SavedRun::Validate(const Json& run) {
    if (!run.is_object()) return "is not an object";
    if (std::string e = FieldComplaint(run, "layout", "a whole number", IsInt); !e.empty()) return e;
    if (run["layout"].get<int64_t>() != kLayoutVersion)
        return "has layout " + run["layout"].dump() + ", this version reads only layout " + std::to_string(kLayoutVersion);
    for (const FieldRule& rule : {FieldRule{"score", "a whole number of at least 0", IsCount},
                                   FieldRule{"ammos", "a whole number of at least 1", IsPositiveInt},
                                   FieldRule{"launcherX", "a number", IsFiniteNumber},
                                   FieldRule{"oneMoreChanceUsed", "true or false", IsBool},
                                   FieldRule{"random", "an object", IsObject},
                                   FieldRule{"rows", "an array", IsArray}})
        if (std::string e = FieldComplaint(run, rule.field, rule.kind, rule.ok); !e.empty()) return e;
    // Only a daily run names its day.
    if (run.contains("daily"))
        if (std::string e = FieldComplaint(run, "daily", "a whole number of at least 1", IsPositiveInt); !e.empty()) return e;
    for (const char* field : {"seed", "state"})
        if (std::string e = FieldComplaint(run["random"], field, "an unsigned whole number", IsUnsigned); !e.empty())
            return "random: " + e;
    const Json& rows = run["rows"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        std::string where = "rows[" + std::to_string(i) + "]";
        if (!row.is_object()) return where + " is not an object";
        for (const FieldRule& rule : {FieldRule{"x", "a number", IsFiniteNumber},
                                       FieldRule{"y", "a number", IsFiniteNumber},
                                       FieldRule{"objects", "an array", IsArray}})
            if (std::string e = FieldComplaint(row, rule.field, rule.kind, rule.ok); !e.empty()) return where + ": " + e;
        const Json& objects = row["objects"];
        for (size_t k = 0; k < objects.size(); ++k)
            if (std::string e = ValidateObject(objects[k]); !e.empty())
                return where + ".objects[" + std::to_string(k) + "]: " + e;
    }
    return "";
}

Json SavedRun::Parse(const std::string& text, std::string* error) {
    if (error) error->clear();
    Result<Json> run = ParseJson(text);
    if (!run) {
        if (error) *error = "cannot be parsed: " + run.error().message;
        return nullptr;
    }
    if (std::string e = Validate(*run); !e.empty()) {
        if (error) *error = e;
        return nullptr;
    }
    return *run;
}

Json SavedRun::ReadStored(const std::string& key, std::string* error) {
    if (error) error->clear();
    if (!HostStorage::HasKey(key)) return nullptr;
    return Parse(HostStorage::GetString(key, ""), error);
}

void SavedRun::Check() {
    std::string error;
    present = !ReadStored(storeKey, &error).is_null();
    if (!error.empty()) {
        Log::Warning("SavedRun: the saved run under \"" + storeKey + "\" " + error + "; it is dropped");
        HostStorage::DeleteKey(storeKey);
    }
    Json daily = ReadStored(dailyStoreKey, &error);
    if (error.empty() && !daily.is_null() && daily.value("daily", 0) != DailyRun::Today())
        error = "is the daily run of another day";
    dailyPresent = error.empty() && !daily.is_null();
    if (!error.empty()) {
        Log::Info("SavedRun: the saved run under \"" + dailyStoreKey + "\" " + error + "; it is dropped");
        HostStorage::DeleteKey(dailyStoreKey);
    }
}

const std::string& SavedRun::ActiveKey() const {
    return Need<GameManager>().dailyDate != 0 ? dailyStoreKey : storeKey;
}

Json SavedRun::Capture() const {
    Json run;
    run["layout"] = kLayoutVersion;
    run["score"] = Need<ScoreHandler>().score;
    run["ammos"] = Need<ShootHandler>().ammos;
    run["launcherX"] = Need<Pointer>().transform().localPosition().x;
    run["oneMoreChanceUsed"] = Need<GameManager>().oneMoreChanceUsed;
    if (int day = Need<GameManager>().dailyDate; day != 0) run["daily"] = day;
    const Random& random = Random::Shared();
    run["random"] = {{"seed", random.CurrentSeed()}, {"state", random.State()}};
    const RowsGenerator& gen = Need<RowsGenerator>();
    Json rows = Json::array();
    for (Row* row : Need<RowsManager>().liveRows()) {
        // A row still sliding down is kept where it stops.
        Vector2 at = row->restingPosition();
        Json r;
        r["x"] = at.x;
        r["y"] = at.y;
        Json objects = Json::array();
        for (const Ref<RowObject>& ref : row->rowObjects) {
            const RowObject* o = ref.get();
            if (!o || !RowObject::TemplateFor(o->objectType)) continue;
            Vector3 p = o->transform().localPosition();
            Json oj;
            oj["type"] = EnumName(o->objectType);
            if (const Brick* b = o->brickComponent.get()) oj["life"] = b->life;
            // The column is for people reading the store; the position is what is restored.
            float pitch = gen.brickSideSize() + gen.spaceBetweenEachBrick;
            float world = o->transform().position().x;
            oj["column"] = pitch > 0 ? static_cast<int>(std::lround((world - gen.ColumnCenterX(0)) / pitch)) : 0;
            oj["x"] = p.x;
            oj["y"] = p.y;
            oj["rotation"] = o->transform().localRotation();
            oj["used"] = o->hasToBeDestroyedAtNextRowMoveDown;
            objects.push_back(std::move(oj));
        }
        r["objects"] = std::move(objects);
        rows.push_back(std::move(r));
    }
    run["rows"] = std::move(rows);
    return run;
}

void SavedRun::Save() {
    const bool daily = Need<GameManager>().dailyDate != 0;
    HostStorage::SetString(ActiveKey(), ToCompactText(Capture()));
    (daily ? dailyPresent : present) = true;
}

void SavedRun::Discard() {
    const bool daily = Need<GameManager>().dailyDate != 0;
    HostStorage::DeleteKey(ActiveKey());
    (daily ? dailyPresent : present) = false;
}

bool SavedRun::Continue() { return Resume(storeKey, 0); }

bool SavedRun::ContinueDaily() { return Resume(dailyStoreKey, DailyRun::Today()); }

bool SavedRun::Resume(const std::string& key, int dailyDate) {
    std::string error;
    Json run = ReadStored(key, &error);
    if (!run.is_null() && run.value("daily", 0) != dailyDate) {
        run = nullptr;
        error = dailyDate ? "is not today's daily run" : "is a daily run";
    }
    bool& flag = dailyDate ? dailyPresent : present;
    if (run.is_null()) {
        if (error.empty()) error = "is not there";
        Log::Warning("SavedRun: the saved run under \"" + key + "\" " + error + "; starting nothing");
        if (HostStorage::HasKey(key)) HostStorage::DeleteKey(key);
        flag = false;
        return false;
    }
    GameManager& game = Need<GameManager>();
    RowsManager& rows = Need<RowsManager>();
    RowsGenerator& gen = Need<RowsGenerator>();
    game.ResetGame();
    game.dailyDate = dailyDate;
    game.oneMoreChanceUsed = run["oneMoreChanceUsed"].get<bool>();
    Need<ScoreHandler>().score = run["score"].get<int>();
    Need<ShootHandler>().ammos = run["ammos"].get<int>();
    Transform& launcher = Need<Pointer>().transform();
    Vector3 at = launcher.localPosition();
    launcher.setLocalPosition({run["launcherX"].get<float>(), at.y, at.z});
    Random::Shared().Restore(run["random"]["seed"].get<uint64_t>(), run["random"]["state"].get<uint64_t>());
    for (const Json& r : run["rows"]) {
        Row& row = gen.CreateEmptyRow(0);
        Vector3 rowAt = row.transform().position();
        row.transform().setPosition({r["x"].get<float>(), r["y"].get<float>(), rowAt.z});
        for (const Json& o : r["objects"]) {
            auto type = static_cast<RowObject::ObjectType>(TypeByName(o["type"].get<std::string>()));
            GameObject& obj = gen.CreateRowObject(RowObject::TemplateFor(type), row, row.transform().position());
            Vector3 p = obj.transform.localPosition();
            obj.transform.setLocalPosition({o["x"].get<float>(), o["y"].get<float>(), p.z});
            obj.transform.setLocalRotation(o["rotation"].get<float>());
            if (RowObject* ro = obj.GetComponent<RowObject>()) ro->hasToBeDestroyedAtNextRowMoveDown = o["used"].get<bool>();
            if (Brick* b = obj.GetComponent<Brick>()) b->PresetLife(o["life"].get<int>());
        }
        rows.AddRow(row);
    }
    rows.ResumeAtAim();
    game.gameState = GameState::game;
    flag = true;
    Log::Info("SavedRun: continuing the run at score " + std::to_string(run["score"].get<int>()));
    return true;
}

}  // namespace bs
