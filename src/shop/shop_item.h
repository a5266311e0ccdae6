#pragma once
// One ball skin of the shop: a picture object with a price and a locked or unlocked state.
#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"

namespace bs {

class ShopItem : public Component {
    BS_COMPONENT(ShopItem, Component)
public:
    /// Price in coins.
    int price = 0;
    /// The picture on the item's own object; found when created.
    Ref<SpriteRenderer> sprite;
    /// Local scale (x, y) when created; a press returns the item to it.
    Vector2 originalScale{1, 1};
    /// True when the item may be used.
    bool unlocked = false;
    /// Usable without buying it.
    bool unlockedByDefault = false;
    /// A lighter copy of the picture behind it, shown while the item is locked so the black
    /// silhouette keeps its shape on a dark background (optional).
    Ref<SpriteRenderer> outline;

    /// Unlocks the item and records the purchase (coins included); the caller tests the price.
    void Buy();

    static void Describe(TypeBuilder<ShopItem>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowLockState();
    /// Whether the item shows as bought: its own state, or for a copy a ball wears, the state of
    /// the shop's item it was copied from (bought after the copy was made).
    bool ShownUnlocked() const;
};

}  // namespace bs
