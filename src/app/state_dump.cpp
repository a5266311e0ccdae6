#include "app/state_dump.h"

#include "platform/data/json.h"
#include "platform/scene/scene.h"

namespace bs {
namespace {

Json DumpObject(const GameObject& o) {
    Json j;
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeSelf();
    Vector3 p = o.transform.position();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["rotation"] = o.transform.rotation();
    Vector3 s = o.transform.localScale();
    j["scale"] = Json::array({s.x, s.y, s.z});
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        Json cj;
        cj["type"] = c->type().name;
        cj["enabled"] = c->enabled();
        for (const FieldInfo& f : c->type().fields) cj[f.name] = f.write(*c);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (const auto& ch : o.children()) children.push_back(DumpObject(*ch));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

Json DumpEngineState(Engine& e) {
    Json j;
    j["frameCount"] = e.frameCount();
    j["time"] = e.time();
    j["timeScale"] = e.timeScale;
    if (Scene* active = e.scenes().active()) j["scene"] = active->name;
    Json scenes = Json::array();
    for (Scene* s : e.scenes().loaded()) {
        if (s->roots().empty() && s != e.scenes().active()) continue;
        Json sj;
        sj["name"] = s->name;
        sj["buildIndex"] = s->buildIndex;
        Json objects = Json::array();
        for (const auto& r : s->roots()) objects.push_back(DumpObject(*r));
        sj["objects"] = std::move(objects);
        scenes.push_back(std::move(sj));
    }
    j["scenes"] = std::move(scenes);
    return j;
}

}  // namespace bs
