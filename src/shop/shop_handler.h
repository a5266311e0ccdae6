#pragma once
// The ball shop: its items, the bought and in-use records, the carousel's layout and motion,
// and showing or hiding the shop.
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "shop/shop_camera.h"
#include "shop/shop_item.h"

namespace bs {

class ShopHandler : public Component, public Singleton<ShopHandler> {
    BS_COMPONENT(ShopHandler, Component)
public:
    /// Every item, in display order; built before the first frame.
    std::vector<Ref<ShopItem>> shopItems;
    /// The item the carousel shows as selected; the subject of the buy and use buttons.
    Ref<ShopItem> selectedItem;
    /// The item whose picture every ball wears.
    Ref<ShopItem> shopItemToUse;
    std::string boughtShopItemsDiskString = "BOUGHTITEMS";
    std::string shopItemToUseDiskString = "SHOPITEMTOUSE";
    /// World point at the centre of the shop view; computed before the first frame.
    Vector3 centerScreen;
    /// World units between the pictures of neighbouring items.
    float itemGap = 1.0f;
    /// Pointer pixels per world unit of strip movement.
    float dragPixelsPerUnit = 50;
    /// Share of the remaining distance to the centre the strip covers per second when snapping.
    float centeringSpeed = 10;
    /// Scale factor of the selected item once the strip has settled.
    float selectedItemScale = 3;

    /// The entries of the bought-items record, split at every ",", empty ones included.
    std::vector<std::string> GetBoughtItemsNames() const;
    /// `record` split at every ","; "A,B," gives "A", "B" and "".
    static std::vector<std::string> SplitBoughtItems(const std::string& record);
    /// Records a purchase: appends the item's name unless an entry equals it, takes the price
    /// off the balance, and stores record and balance in one transaction.
    void UnlockShopItem(ShopItem& item);
    /// Makes `item` the one the balls wear and stores its name.
    void SetShopItemToUse(ShopItem& item);
    /// Reads the item in use; a missing or unknown name gives the carousel's first item.
    void GetShopItemToUseFromDisks();
    /// The shop's own item named `name` (not a copy a ball wears), or null.
    ShopItem* FindItem(const std::string& name) const;
    /// The ShopItem of every active object of the scene, by sibling index.
    std::vector<Ref<ShopItem>> GetShopItems() const;

    /// Shows the strip (the shop camera) and takes the scroll input.
    void Activate();
    /// Stops the scroll input; the strip's motion is dropped so it stays where it settled. The
    /// strip stays in view until HideStrip (its overlay's exit).
    void Deactivate();
    /// Takes the strip out of view.
    void HideStrip();

    /// The item closest to centerScreen (the earlier one on a tie), or null without items.
    ShopItem* getNearestItem() const;
    /// Pulls every item toward the nearest item's centred position, a share per second.
    void moveNearestItemToCenter();
    /// Triples the selected item once; an enlarged one keeps its scale.
    void enlargeSelectedItem();
    /// Every item back to its original scale.
    void resizeAllItems();
    /// Moves the carousel one item left (-1) or right (+1) of the selected one; the centring
    /// then brings it to the middle. Nothing past the first or the last item.
    void StepItem(int direction);

    static void Describe(TypeBuilder<ShopHandler>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void LayOutItems();
    Ref<ShopCamera> stripCamera_;
    void MoveStrip(float pixels);
};

}  // namespace bs
