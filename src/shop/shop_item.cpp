#include "shop/shop_item.h"

#include <algorithm>

#include "shop/shop_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(ShopItem)

void ShopItem::Describe(TypeBuilder<ShopItem>& t) {
    t.Field("price", &ShopItem::price,
            [](int p) { return p >= 0 ? std::string() : std::string("a price cannot be negative"); })
        .Field("unlockedByDefault", &ShopItem::unlockedByDefault)
        .Field("outline", &ShopItem::outline)
        .Shown("originalScale", &ShopItem::originalScale)
        .Shown("unlocked", &ShopItem::unlocked)
        .Method("Buy", &ShopItem::Buy)
        .Requires<ShopHandler>();
}

void ShopItem::Awake() {
    sprite = GetComponent<SpriteRenderer>();
    if (!sprite) Log::Warning("ShopItem: no SpriteRenderer on \"" + gameObject().path() + "\"");
    Vector3 s = transform().localScale();
    originalScale = {s.x, s.y};
}

void ShopItem::Start() {
    unlocked = unlockedByDefault;
    std::vector<std::string> bought = Need<ShopHandler>().GetBoughtItemsNames();
    if (std::find(bought.begin(), bought.end(), gameObject().name) != bought.end()) unlocked = true;
}

void ShopItem::Update() { ShowLockState(); }

bool ShopItem::ShownUnlocked() const {
    const ShopItem* original = Need<ShopHandler>().FindItem(gameObject().name);
    return original && original != this ? original->unlocked : unlocked;
}

void ShopItem::ShowLockState() {
    const bool shown = ShownUnlocked();
    if (sprite) sprite->color = shown ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    if (SpriteRenderer* o = outline.get(); o && o->enabled() == shown) o->setEnabled(!shown);
}

void ShopItem::Buy() {
    unlocked = true;
    ShowLockState();
    Need<ShopHandler>().UnlockShopItem(*this);
}

}  // namespace bs
