#include "shop/shop_handler.h"

#include <algorithm>
#include <cmath>

#include "flow/score_handler.h"
#include "game/execution_order.h"
#include "platform/drawing/drawing.h"
#include "platform/host/host_sdk.h"
#include "platform/input/input.h"
#include "shop/shop_gui.h"
#include "shop/scroll_handler.h"
#include "shop/shop_balls_container.h"
#include "shop/shop_camera.h"

namespace bs {
namespace {

std::string CheckKey(const std::string& key) { return key.empty() ? "a store key cannot be empty" : std::string(); }

int SiblingIndex(const GameObject& o) {
    const GameObject* parent = o.parent();
    if (!parent) {
        if (!o.scene()) return 0;
        const auto& roots = o.scene()->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == &o) return static_cast<int>(i);
        return 0;
    }
    const auto& children = parent->children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == &o) return static_cast<int>(i);
    return 0;
}

// The two scales count as equal when their squared difference is below this.
constexpr float kSameScale = 1e-10f;

}  // namespace

BS_REGISTER_COMPONENT(ShopHandler)

void ShopHandler::Describe(TypeBuilder<ShopHandler>& t) {
    t.Field("boughtShopItemsDiskString", &ShopHandler::boughtShopItemsDiskString, CheckKey)
        .Field("shopItemToUseDiskString", &ShopHandler::shopItemToUseDiskString, CheckKey)
        .Field("itemGap", &ShopHandler::itemGap)
        .Field("dragPixelsPerUnit", &ShopHandler::dragPixelsPerUnit,
               [](float v) { return v > 0 ? std::string() : std::string("must be positive"); })
        .Field("centeringSpeed", &ShopHandler::centeringSpeed)
        .Field("selectedItemScale", &ShopHandler::selectedItemScale)
        .Method("Activate", &ShopHandler::Activate)
        .Method("Deactivate", &ShopHandler::Deactivate)
        .Shown("selectedItem", &ShopHandler::selectedItem)
        .Shown("shopItemToUse", &ShopHandler::shopItemToUse)
        .Shown("centerScreen", &ShopHandler::centerScreen)
        .Order(ExecutionOrder::ShopHandler)
        .Requires<ShopBallsContainer>()
        .Requires<ScrollHandler>()
        .Requires<ShopCamera>()
        .Requires<ScoreHandler>()
        .Requires<ShopGUI>();
}

void ShopHandler::Awake() {
    stripCamera_ = &Need<ShopCamera>();
    GetShopItemToUseFromDisks();
}

std::vector<std::string> ShopHandler::SplitBoughtItems(const std::string& record) {
    std::vector<std::string> entries;
    size_t from = 0;
    while (true) {
        size_t comma = record.find(',', from);
        if (comma == std::string::npos) {
            entries.push_back(record.substr(from));
            return entries;
        }
        entries.push_back(record.substr(from, comma - from));
        from = comma + 1;
    }
}

std::vector<std::string> ShopHandler::GetBoughtItemsNames() const {
    return SplitBoughtItems(HostStorage::GetString(boughtShopItemsDiskString, ""));
}

void ShopHandler::UnlockShopItem(ShopItem& item) {
    const std::string& name = item.gameObject().name;
    std::string record = HostStorage::GetString(boughtShopItemsDiskString, "");
    std::vector<std::string> entries = SplitBoughtItems(record);
    // Whole entries: a name that is only part of a longer one is still recorded.
    if (std::find(entries.begin(), entries.end(), name) == entries.end()) {
        // A record that lost its final comma would glue this name to the last one.
        if (!record.empty() && record.back() != ',') record += ',';
        record += name + ",";
    }

    // Stored with the record: a purchase either happened with its coins spent, or not at all.
    Need<ScoreHandler>().spendSpecialPoints(item.price, {{boughtShopItemsDiskString, record}});
}

void ShopHandler::SetShopItemToUse(ShopItem& item) {
    shopItemToUse = &item;
    HostStorage::SetString(shopItemToUseDiskString, item.gameObject().name);
}

void ShopHandler::GetShopItemToUseFromDisks() {
    ShopItem* first = nullptr;
    for (const auto& child : Need<ShopBallsContainer>().gameObject().children()) {
        if (child->destroyRequested()) continue;
        first = child->GetComponent<ShopItem>();
        break;
    }
    std::string defaultName = first ? first->gameObject().name : std::string();
    std::string name = HostStorage::GetString(shopItemToUseDiskString, defaultName);
    ShopItem* item = nullptr;
    if (GameObject* o = GameObject::Find(name)) item = o->GetComponent<ShopItem>();
    if (!item && HostStorage::HasKey(shopItemToUseDiskString)) {
        // A skin removed since, or a damaged record: the balls still need a picture.
        Log::Warning("ShopHandler: the item in use \"" + Log::Excerpt(name, 40) + "\" is not in the shop; using \"" + defaultName + "\"");
    }
    if (!item) item = first;
    if (!item) Log::Error("ShopHandler: the shop has no items; the balls keep their own picture");
    shopItemToUse = item;
}

ShopItem* ShopHandler::FindItem(const std::string& name) const {
    for (const Ref<ShopItem>& item : shopItems)
        if (item && item->gameObject().name == name) return item.get();
    return nullptr;
}

std::vector<Ref<ShopItem>> ShopHandler::GetShopItems() const {
    std::vector<ShopItem*> found;
    if (Scene* scene = gameObject().scene()) {
        for (const auto& root : scene->roots())
            for (ShopItem* item : root->GetComponentsInChildren<ShopItem>()) found.push_back(item);
    }
    std::stable_sort(found.begin(), found.end(), [](const ShopItem* a, const ShopItem* b) {
        return SiblingIndex(a->gameObject()) < SiblingIndex(b->gameObject());
    });
    return {found.begin(), found.end()};
}

void ShopHandler::Start() {
    shopItems = GetShopItems();
    Input::setMultiTouchEnabled(false);
    if (Camera* shopCamera = Need<ShopCamera>().currentCamera.get()) {
        Camera& camera = *shopCamera;
        RendererOptions defaults;
        int width = defaults.width, height = defaults.height;
        if (Renderer* r = Renderer::instance()) {
            width = r->logicalWidth();
            height = r->logicalHeight();
        }
        // Whole pixels, like the screen's own centre; z on the camera's plane (no near clip).
        centerScreen = camera.ScreenToWorldPoint({float(width / 2), float(height / 2), 0});
        centerScreen.x += camera.transform().localPosition().x;
    } else {
        Log::Warning("ShopHandler: no ShopCamera with a Camera; the carousel centres on the container");
        centerScreen = Need<ShopBallsContainer>().transform().position();
    }
    LayOutItems();
    if (shopItems.empty()) Log::Error("ShopHandler: the shop has no items");
    else selectedItem = shopItems.front();
}

void ShopHandler::LayOutItems() {
    Vector3 at = Need<ShopBallsContainer>().transform().position();
    float previousHalfWidth = 0;
    bool firstItem = true;
    for (const Ref<ShopItem>& ref : shopItems) {
        ShopItem* item = ref.get();
        if (!item) continue;
        float halfWidth = item->sprite ? item->sprite->bounds().size.x * 0.5f : 0;
        if (!firstItem) at.x += previousHalfWidth + halfWidth + itemGap;
        item->transform().setPosition(at);
        previousHalfWidth = halfWidth;
        firstItem = false;
    }
}

void ShopHandler::MoveStrip(float pixels) {
    if (pixels == 0) return;
    Transform& strip = Need<ShopBallsContainer>().transform();
    Vector3 p = strip.position();
    p.x += pixels / dragPixelsPerUnit;
    strip.setPosition(p);
}

void ShopHandler::StepItem(int direction) {
    ShopItem* from = selectedItem ? selectedItem.get() : getNearestItem();
    auto it = std::find_if(shopItems.begin(), shopItems.end(), [&](const Ref<ShopItem>& r) { return r.get() == from; });
    if (it == shopItems.end()) return;
    const auto index = static_cast<long>(it - shopItems.begin()) + direction;
    if (index < 0 || index >= static_cast<long>(shopItems.size())) return;
    ShopItem* target = shopItems[static_cast<size_t>(index)].get();
    if (!target) return;
    resizeAllItems();
    Need<ScrollHandler>().scrollPower = 0;
    MoveStrip((centerScreen.x - target->transform().position().x) * dragPixelsPerUnit);
}

void ShopHandler::Update() {
    ScrollHandler& scroll = Need<ScrollHandler>();
    if (Need<ShopGUI>().gameObject().activeInHierarchy()) {
        if (Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::A) || Input::GetPadButtonDown(PadButton::DPadLeft))
            StepItem(-1);
        if (Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::D) || Input::GetPadButtonDown(PadButton::DPadRight))
            StepItem(1);
    }
    if (Input::GetMouseButtonDown(0)) {
        resizeAllItems();
        // The drag of an earlier press must not move the strip before this one has moved.
        scroll.positionVariation = 0;
    }
    if (Input::GetMouseButton(0)) {
        MoveStrip(scroll.positionVariation);
        return;
    }
    ShopItem* nearest = getNearestItem();
    if (!nearest) return;
    float power = scroll.scrollPower;
    if (nearest == shopItems.front().get() || nearest == shopItems.back().get()) {
        power = 0;
        scroll.scrollPower = 0;
    }
    MoveStrip(power);
    if (power == 0) {
        selectedItem = nearest;
        moveNearestItemToCenter();
        enlargeSelectedItem();
    }
}

ShopItem* ShopHandler::getNearestItem() const {
    ShopItem* nearest = nullptr;
    float best = 100000;
    for (const Ref<ShopItem>& ref : shopItems) {
        ShopItem* item = ref.get();
        if (!item) continue;
        Vector3 d = item->transform().position() - centerScreen;
        float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance < best) {
            best = distance;
            nearest = item;
        }
    }
    return nearest;
}

void ShopHandler::moveNearestItemToCenter() {
    ShopItem* nearest = getNearestItem();
    if (!nearest) return;
    float offset = centerScreen.x - nearest->transform().position().x;
    float step = std::abs(offset) * centeringSpeed * Time::deltaTime();
    float moved = std::clamp(offset, -step, step);
    if (moved == 0) return;
    for (const Ref<ShopItem>& ref : shopItems) {
        if (ShopItem* item = ref.get()) {
            Vector3 p = item->transform().position();
            p.x += moved;
            item->transform().setPosition(p);
        }
    }
}

void ShopHandler::enlargeSelectedItem() {
    ShopItem* item = selectedItem.get();
    if (!item) return;
    Vector3 s = item->transform().localScale();
    float dx = s.x - item->originalScale.x, dy = s.y - item->originalScale.y;
    if (dx * dx + dy * dy < kSameScale) item->transform().setLocalScale(s * selectedItemScale);
}

void ShopHandler::resizeAllItems() {
    for (const Ref<ShopItem>& ref : shopItems)
        if (ShopItem* item = ref.get()) item->transform().setLocalScale({item->originalScale.x, item->originalScale.y, 0});
}

void ShopHandler::Activate() {
    if (Camera* camera = Need<ShopCamera>().currentCamera.get()) camera->setEnabled(true);
    Need<ScrollHandler>().setEnabled(true);
}

void ShopHandler::Deactivate() {
    ScrollHandler& scroll = Need<ScrollHandler>();
    scroll.setEnabled(false);
    scroll.ClearMotion();
}

void ShopHandler::HideStrip() {
    // Also as the scene goes, when the shop camera may already be gone.
    ShopCamera* strip = stripCamera_.get();
    if (Camera* camera = strip ? strip->currentCamera.get() : nullptr) camera->setEnabled(false);
}

}  // namespace bs
