#include "playfield/saved_run.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "flow/daily_run.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/base/random.h"
#include "platform/data/json.h"
#include "platform/host/host_sdk.h"
#include "platform/scene/field_checks.h"
#include "playfield/brick.h"
#include "playfield/game_bounds.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(SavedRun)

namespace {
// How long the removal of a run being continued may take to reach the file.
constexpr std::chrono::milliseconds kKeepWait{1000};
static_assert(SavedRunLimits{}.columns == RowsGenerator::kMaxBricksPerRow);

int TypeByName(const std::string& name) { return EnumNamesOf(RowObject::ObjectType::NONE).Find(name); }

// Rows with no object hold nothing to rebuild: they were on their way out (a row goes once
// emptied), and rebuilt they would stay for good, as rows never filled do.
bool HoldsObjects(const Json& row) { return !row["objects"].empty(); }

// Empty when `object` has `field` of the wanted kind; otherwise the complaint.
std::string FieldComplaint(const Json& object, const char* field, const char* kind, const std::function<bool(const Json&)>& ok) {
    auto it = object.find(field);
    if (it == object.end()) return std::string("missing \"") + field + "\"";
    if (!ok(*it)) return std::string("\"") + field + "\" is " + ToCompactText(*it).substr(0, 40) + ", not " + kind;
    return "";
}

struct FieldRule {
    const char* field;
    std::string kind;
    std::function<bool(const Json&)> ok;
};

std::string FirstComplaint(const Json& object, const std::vector<FieldRule>& rules) {
    for (const FieldRule& rule : rules)
        if (std::string e = FieldComplaint(object, rule.field, rule.kind.c_str(), rule.ok); !e.empty()) return e;
    return "";
}

std::string Number(double v) { return field_checks_detail::Number(v); }

// A whole number within [min, max].
FieldRule WholeNumber(const char* field, long long min, long long max) {
    return {field, "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
            [min, max](const Json& v) {
                // Non-negative numbers are read as unsigned; beyond long long's top they are no count.
                if (v.is_number_unsigned()) {
                    const uint64_t u = v.get<uint64_t>();
                    return u <= static_cast<uint64_t>(LLONG_MAX) && static_cast<long long>(u) >= min &&
                           static_cast<long long>(u) <= max;
                }
                return v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= max;
            }};
}

// A number a float holds, within [min, max].
FieldRule FloatWithin(const char* field, float min, float max, const char* what = nullptr) {
    return {field, what ? std::string(what) : "a number from " + Number(min) + " to " + Number(max),
            [min, max](const Json& v) {
                if (!v.is_number()) return false;
                const double x = v.get<double>();
                return x >= min && x <= max;
            }};
}

FieldRule AnyFloat(const char* field) { return FloatWithin(field, -FLT_MAX, FLT_MAX, "a number within a float's range"); }

FieldRule Boolean(const char* field) { return {field, "true or false", [](const Json& v) { return v.is_boolean(); }}; }

FieldRule Unsigned(const char* field) {
    return {field, "an unsigned whole number", [](const Json& v) {
                return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0);
            }};
}

FieldRule List(const char* field, size_t most) {
    return {field, "a list of at most " + std::to_string(most), [most](const Json& v) { return v.is_array() && v.size() <= most; }};
}

bool Within(double x, float min, float max) { return x >= min && x <= max; }

std::string ValidateObject(const Json& o, const Json& row, long long score, const SavedRun::Limits& limits) {
    if (!o.is_object()) return "is not an object";
    if (std::string e = FirstComplaint(o, {{"type", "a row object kind",
                                            [](const Json& v) {
                                                if (!v.is_string()) return false;
                                                int t = TypeByName(v.get<std::string>());
                                                return t >= 0 && t != static_cast<int>(RowObject::ObjectType::NONE);
                                            }},
                                           AnyFloat("x"), AnyFloat("y"), AnyFloat("rotation"), Boolean("used")});
        !e.empty())
        return e;
    // A brick takes the score as its life when dealt and only loses life after that.
    if (o["type"] == "BRICK" || o.contains("life"))
        if (std::string e = FirstComplaint(o, {WholeNumber("life", 1, std::max(score, 1LL))}); !e.empty()) return e;
    // A brick's colour is taken at a score the game has reached; kept runs from before it was
    // kept have none.
    if (o.contains("colorScore"))
        if (std::string e = FirstComplaint(o, {WholeNumber("colorScore", 0, score)}); !e.empty()) return e;
    if (o.contains("column"))
        if (std::string e = FirstComplaint(o, {WholeNumber("column", 0, limits.columns - 1)}); !e.empty()) return e;
    const double x = row["x"].get<double>() + o["x"].get<double>(), y = row["y"].get<double>() + o["y"].get<double>();
    if (!Within(x, limits.left, limits.right) || !Within(y, limits.bottom, limits.top))
        return "lies at (" + Number(x) + ", " + Number(y) + "), outside the play area (" + Number(limits.left) + " to " +
               Number(limits.right) + ", " + Number(limits.bottom) + " to " + Number(limits.top) + ")";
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
        .Shown("dailyRunDate", &SavedRun::dailyRunDate)
        .Method("Save", &SavedRun::Save)
        .Method("Discard", &SavedRun::Discard)
        .Requires<GameManager>()
        .Requires<ScoreHandler>()
        .Requires<RowsManager>()
        .Requires<RowsGenerator>()
        .Requires<ShootHandler>()
        .Requires<Pointer>()
        .Requires<GameBounds>();
}

void SavedRun::Awake() {
    Check();
    // A new game replaces the kept run of its kind, and a lost one is not offered again; the
    // first turn of a game, and a continue taken, keep the board anew.
    GameManager& game = Need<GameManager>();
    game.gameStarting.Connect(*this, &SavedRun::Discard);
    game.gameOver.Connect(*this, &SavedRun::Discard);
    Need<RowsManager>().turnDealt.Connect(*this, &SavedRun::Save);
}

SavedRun::Limits SavedRun::SceneLimits() const {
    const GameBounds& bounds = Need<GameBounds>();
    const RowsGenerator& gen = Need<RowsGenerator>();
    Limits limits;
    const Vector2 corner = bounds.topLeftCorner();
    limits.left = corner.x;
    limits.right = corner.x + bounds.GetWidth();
    limits.top = corner.y;
    limits.bottom = bounds.innerBottom();
    const Transform* parent = Need<Pointer>().transform().parent();
    const float offset = parent ? parent->position().x : 0.0f;
    limits.launcherLeft = limits.left - offset;
    limits.launcherRight = limits.right - offset;
    limits.columns = gen.numberOfBrickPerRow;
    const float step = gen.brickSideSize() + gen.spaceBetweenEachBrick;
    const float height = limits.top - limits.bottom;
    const int fit = step > 0 && height > 0 ? static_cast<int>(std::min(height / step, 1e6f)) + 1 : 1;
    limits.rows = 2 * fit;
    return limits;
}

std::string SavedRun::Validate(const Json& run, const Limits& limits) {
    if (!run.is_object()) return "is not an object";
    if (std::string e = FirstComplaint(run, {WholeNumber("layout", LLONG_MIN, LLONG_MAX)}); !e.empty()) return e;
    if (run["layout"] != kLayoutVersion)
        return "has layout " + run["layout"].dump() + ", this version reads only layout " + std::to_string(kLayoutVersion);
    if (std::string e = FirstComplaint(run, {WholeNumber("score", 0, INT_MAX)}); !e.empty()) return e;
    const long long score = run["score"].get<long long>();
    // One ball to start with, and at most one more for each cell of each row dealt.
    const long long mostBalls = std::min<long long>(INT_MAX, 1 + static_cast<long long>(limits.columns) * score);
    if (std::string e = FirstComplaint(run, {WholeNumber("ammos", 1, mostBalls),
                                              FloatWithin("launcherX", limits.launcherLeft, limits.launcherRight),
                                              Boolean("oneMoreChanceUsed"),
                                              {"random", "an object", [](const Json& v) { return v.is_object(); }},
                                              List("rows", static_cast<size_t>(limits.rows))});
        !e.empty())
        return e;
    if (std::string e = FirstComplaint(run["random"], {Unsigned("seed"), Unsigned("state")}); !e.empty())
        return "random: " + e;
    // Only a daily run names its day.
    if (run.contains("daily")) {
        if (std::string e = FirstComplaint(run, {WholeNumber("daily", 1, INT_MAX)}); !e.empty()) return e;
        const int day = run["daily"].get<int>();
        if (DailyRun::DateNumber(day / 10000, day / 100 % 100, day % 100) != day)
            return "\"daily\" is " + std::to_string(day) + ", not a date (yyyymmdd)";
    }
    const Json& rows = run["rows"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        std::string where = "rows[" + std::to_string(i) + "]";
        if (!row.is_object()) return where + " is not an object";
        if (std::string e = FirstComplaint(row, {AnyFloat("x"), AnyFloat("y"), List("objects", static_cast<size_t>(limits.columns))});
            !e.empty())
            return where + ": " + e;
        const Json& objects = row["objects"];
        for (size_t k = 0; k < objects.size(); ++k)
            if (std::string e = ValidateObject(objects[k], row, score, limits); !e.empty())
                return where + ".objects[" + std::to_string(k) + "]: " + e;
    }
    return "";
}

Json SavedRun::Parse(const std::string& text, const Limits& limits, std::string* error) {
    if (error) error->clear();
    if (text.size() > kMaxTextBytes) {
        if (error) *error = "is " + std::to_string(text.size()) + " bytes long, more than a run can be";
        return nullptr;
    }
    Result<Json> run = ParseJson(text);
    if (!run) {
        if (error) *error = "cannot be parsed: " + run.error().message;
        return nullptr;
    }
    if (std::string e = Validate(*run, limits); !e.empty()) {
        if (error) *error = e;
        return nullptr;
    }
    return *run;
}

Json SavedRun::ReadStored(const std::string& key, const Limits& limits, std::string* error) {
    if (error) error->clear();
    if (!HostStorage::HasKey(key)) return nullptr;
    return Parse(HostStorage::GetString(key, ""), limits, error);
}

void SavedRun::Check() {
    std::string error;
    present = !ReadStored(storeKey, SceneLimits(), &error).is_null();
    if (!error.empty()) {
        Log::Warning("SavedRun: the saved run under \"" + storeKey + "\" " + error + "; it is dropped");
        HostStorage::DeleteKey(storeKey);
    }
    // A daily run of an earlier day is kept too: it can be finished, and counts for its own day.
    Json daily = ReadStored(dailyStoreKey, SceneLimits(), &error);
    if (error.empty() && !daily.is_null() && !daily.contains("daily")) error = "is no daily run";
    dailyPresent = error.empty() && !daily.is_null();
    dailyRunDate = dailyPresent ? daily["daily"].get<int>() : 0;
    if (!error.empty()) {
        Log::Warning("SavedRun: the saved run under \"" + dailyStoreKey + "\" " + error + "; it is dropped");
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
            if (const Brick* b = o->brickComponent.get()) {
                oj["life"] = b->life;
                oj["colorScore"] = b->colorScore;
            }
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

int SavedRun::KeptScore(bool daily) const {
    const Json run = ReadStored(daily ? dailyStoreKey : storeKey, SceneLimits());
    return run.is_null() ? -1 : run["score"].get<int>();
}

bool SavedRun::Continue() { return Resume(storeKey, false); }

bool SavedRun::ContinueDaily() { return Resume(dailyStoreKey, true); }

bool SavedRun::Resume(const std::string& key, bool daily) {
    std::string error;
    Json run = ReadStored(key, SceneLimits(), &error);
    const int dailyDate = run.is_object() ? run.value("daily", 0) : 0;
    if (!run.is_null() && (dailyDate != 0) != daily) {
        run = nullptr;
        error = daily ? "is no daily run" : "is a daily run";
    }
    bool& flag = daily ? dailyPresent : present;
    if (daily) dailyRunDate = run.is_null() ? 0 : dailyDate;
    if (run.is_null()) {
        if (error.empty()) error = "is not there";
        Log::Warning("SavedRun: the saved run under \"" + key + "\" " + error + "; it is dropped, starting nothing");
        if (HostStorage::HasKey(key)) HostStorage::DeleteKey(key);
        flag = false;
        return false;
    }
    // Out of the file before anything is built: should the rebuilt board bring the program
    // down, the next start offers a new game only. KeepOnceRunning puts it back.
    HostStorage::DeleteKey(key);
    if (!HostStorage::Flush(kKeepWait)) Log::Warning("SavedRun: the store did not take the run's removal in time");
    GameManager& game = Need<GameManager>();
    RowsManager& rows = Need<RowsManager>();
    RowsGenerator& gen = Need<RowsGenerator>();
    game.ResetGame();
    game.dailyDate = dailyDate;
    game.oneMoreChanceUsed = run["oneMoreChanceUsed"].get<bool>();
    const int score = run["score"].get<int>();
    Need<ScoreHandler>().Resume(score);
    Need<ShootHandler>().ammos = run["ammos"].get<int>();
    Transform& launcher = Need<Pointer>().transform();
    Vector3 at = launcher.localPosition();
    launcher.setLocalPosition({run["launcherX"].get<float>(), at.y, at.z});
    Random::Shared().Restore(run["random"]["seed"].get<uint64_t>(), run["random"]["state"].get<uint64_t>());
    for (const Json& r : run["rows"]) {
        if (!HoldsObjects(r)) continue;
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
            // A run kept before the colour's score was has the colour this version showed
            // then: the one for the brick's life at the run's score.
            if (Brick* b = obj.GetComponent<Brick>()) b->PresetLife(o["life"].get<int>(), o.value("colorScore", score));
        }
        rows.AddRow(row);
    }
    rows.ResumeAtAim();
    game.gameState = GameState::game;
    flag = true;
    StartRoutine(KeepOnceRunning());
    Log::Info("SavedRun: continuing the run at score " + std::to_string(run["score"].get<int>()));
    return true;
}

Routine SavedRun::KeepOnceRunning() {
    // The rebuilt bodies are handed to the physics before its step; after it, the board ran.
    co_await WaitForFixedUpdate{};
    // A new game or a game over in between has its own say.
    const GameManager& game = Need<GameManager>();
    if ((game.dailyDate ? dailyPresent : present) && game.gameState == GameState::game) Save();
}

}  // namespace bs
