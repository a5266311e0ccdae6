// The shop's records: what was bought, in which order, what it cost, which item the balls wear,
// and what of it survives a restart.
#include "shop_scene_test.h"

#include <optional>
#include <set>
#include <vector>

#include "ads/fake_host.h"
#include "flow/score_handler.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"
#include "platform/i18n/strings.h"
#include "feedback/host_toasts.h"
#include "shop/shop_gui.h"

namespace bs::test {
namespace {

class ShopModelTest : public ShopSceneTest {
protected:
    std::set<std::string> Unlocked() {
        std::set<std::string> names;
        for (const Ref<ShopItem>& item : shop().shopItems)
            if (item->unlocked) names.insert(item->gameObject().name);
        return names;
    }
    void LoadWithCoins(int coins) {
        store().SetInt("SPECIALPOINTS", coins);
        Load();
    }
    /// Selects an item the way the overlay's buy button sees it, then presses buy.
    void PressBuy(const std::string& name) {
        shop().selectedItem = &Item(name);
        ShopGUI::instance()->onUnlockButtonClick();
    }
};

TEST(BoughtItemsRecord, SplitsAtEveryCommaKeepingEmptyEntries) {
    struct Case {
        const char* record;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"", {""}},
        {"A,", {"A", ""}},
        {"A,B,", {"A", "B", ""}},
        {",A,,B", {"", "A", "", "B"}},
        {"StarBig", {"StarBig"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(ShopHandler::SplitBoughtItems(c.record), c.entries);
    }
}

TEST_F(ShopModelTest, FreshInstallUnlocksOnlyTheDefaultItemAndWearsTheFirst) {
    Load();
    std::vector<std::string> order;
    for (const Ref<ShopItem>& item : shop().shopItems) order.push_back(item->gameObject().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Plain", "StarBig", "Star", "Moon", "Sun"}));
    EXPECT_EQ(Unlocked(), std::set<std::string>{"Plain"});
    EXPECT_EQ(shop().shopItemToUse.get(), &Item("Plain"));
    EXPECT_EQ(shop().selectedItem.get(), &Item("Plain"));
    EXPECT_FALSE(store().HasKey("BOUGHTITEMS"));
    EXPECT_FALSE(store().HasKey("SHOPITEMTOUSE"));
}

TEST_F(ShopModelTest, StoredRecordsUnlockWholeEntriesOnly) {
    struct Case {
        const char* record;
        std::set<std::string> unlocked;
    };
    const Case cases[] = {
        {"StarBig,Moon,", {"Plain", "StarBig", "Moon"}},
        // A longer stored name does not unlock the shorter one, nor the other way round.
        {"StarBigger,", {"Plain"}},
        {"Sta,", {"Plain"}},
        {"Star,", {"Plain", "Star"}},
        // Empty entries and unknown names are ignored; the last entry needs no comma.
        {",,Nope,,Sun", {"Plain", "Sun"}},
        // Names compare case-sensitively.
        {"moon,", {"Plain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        NewEngine();
        store().SetString("BOUGHTITEMS", c.record);
        Load();
        EXPECT_EQ(Unlocked(), c.unlocked);
    }
}

TEST_F(ShopModelTest, PurchasesExtendTheRecordInTheirOrder) {
    struct Case {
        std::vector<std::string> bought;
        const char* record;
        const char* before = "";
    };
    const Case cases[] = {
        {{"StarBig", "Moon"}, "StarBig,Moon,"},
        // A name that is part of one bought earlier is still recorded, and the reverse.
        {{"StarBig", "Star"}, "StarBig,Star,"},
        {{"Star", "StarBig"}, "Star,StarBig,"},
        // Buying an owned item again adds nothing.
        {{"Moon", "Moon"}, "Moon,"},
        // A record that lost its final comma keeps its last entry apart from the next one.
        {{"Moon"}, "Sun,Moon,", "Sun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        NewEngine();
        if (*c.before) store().SetString("BOUGHTITEMS", c.before);
        LoadWithCoins(10000);
        for (const std::string& name : c.bought) Item(name).Buy();
        EXPECT_EQ(store().GetString("BOUGHTITEMS", "?"), c.record);
        for (const std::string& name : c.bought) EXPECT_TRUE(Item(name).unlocked) << name;
    }
}

TEST_F(ShopModelTest, BuyingAtExactlyTheBalanceLeavesNoCoinsAndStoresBoth) {
    LoadWithCoins(50);
    PressBuy("StarBig");
    EXPECT_TRUE(Item("StarBig").unlocked);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 0);
    EXPECT_EQ(store().GetInt("SPECIALPOINTS", -1), 0);
    EXPECT_EQ(store().GetString("BOUGHTITEMS", ""), "StarBig,");
}

TEST_F(ShopModelTest, TooFewCoinsBuyNothingAndAToastSaysSo) {
    auto fake = std::make_unique<FakeHost>();
    FakeHost& host = *fake;
    engine->AddModule(std::move(fake));
    LoadWithCoins(49);
    PressBuy("StarBig");
    Frames(1);
    EXPECT_FALSE(Item("StarBig").unlocked);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 49);
    EXPECT_EQ(store().GetInt("SPECIALPOINTS", -1), 49);
    EXPECT_FALSE(store().HasKey("BOUGHTITEMS"));
    EXPECT_EQ(host.toasts, std::vector<std::string>{Strings::Text(HostToasts::kNotEnoughCoins)});
    PressBuy("Plain");  // owned: nothing to say
    EXPECT_EQ(host.toasts.size(), 1u);
}

TEST_F(ShopModelTest, APurchaseSurvivesARestartWithItsCoinsSpent) {
    TempFolder folder;
    std::filesystem::path file = folder.path() / "store.sqlite3";
    NewEngine(file);
    LoadWithCoins(500);
    PressBuy("Moon");
    shop().SetShopItemToUse(Item("Moon"));
    // The program ends here, without any further save of the balance.
    NewEngine(file);
    Load();
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 200);
    EXPECT_TRUE(Item("Moon").unlocked);
    EXPECT_EQ(shop().shopItemToUse.get(), &Item("Moon"));
}

TEST_F(ShopModelTest, APurchaseReachesTheStoreAsOneChangeSoNoCrashSplitsIt) {
    LoadWithCoins(500);
    const StoreChanges opening{{"SPECIALPOINTS", StoreValue(500LL)}};
    std::vector<StoreChanges> changes;
    store().Watch([&](const StoreChanges& c) { changes.push_back(c); });
    PressBuy("Moon");  // 300 coins
    Frames(2);
    store().Watch({});
    ASSERT_TRUE(Item("Moon").unlocked);

    // The change that records the purchase also holds the balance it leaves.
    int recording = 0;
    for (const StoreChanges& c : changes)
        if (c.contains("BOUGHTITEMS")) {
            ++recording;
            EXPECT_EQ(c.at("SPECIALPOINTS"), std::optional<StoreValue>(200LL));
        }
    EXPECT_EQ(recording, 1);
    // A crash keeps the opening state and a run of the first changes: in none of them is the
    // item recorded without its price taken, or the price taken without the item.
    for (size_t kept = 0; kept <= changes.size(); ++kept) {
        StoreChanges file = opening;
        for (size_t i = 0; i < kept; ++i)
            for (const auto& [key, value] : changes[i]) file[key] = value;
        bool recorded = file.contains("BOUGHTITEMS") && file["BOUGHTITEMS"] == std::optional<StoreValue>("Moon,");
        bool paid = file["SPECIALPOINTS"] == std::optional<StoreValue>(200LL);
        EXPECT_EQ(recorded, paid) << "after " << kept << " of " << changes.size() << " changes";
    }
}

TEST_F(ShopModelTest, TheItemInUseIsReadBackAndFallsBackToTheFirstItem) {
    struct Case {
        const char* stored;  // null: no record
        const char* inUse;
    };
    const Case cases[] = {
        {nullptr, "Plain"},
        {"Moon", "Moon"},
        // A locked item may be in use; the record is not checked against purchases.
        {"Sun", "Sun"},
        // A skin that no longer exists, an object that is no item, a damaged record.
        {"Comet", "Plain"},
        {"Screens", "Plain"},
        {"", "Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        NewEngine();
        if (c.stored) store().SetString("SHOPITEMTOUSE", c.stored);
        Load();
        ASSERT_NE(shop().shopItemToUse.get(), nullptr);
        EXPECT_EQ(shop().shopItemToUse->gameObject().name, c.inUse);
    }
}

TEST_F(ShopModelTest, UsingAnItemStoresItsName) {
    Load();
    shop().SetShopItemToUse(Item("Star"));
    EXPECT_EQ(shop().shopItemToUse.get(), &Item("Star"));
    EXPECT_EQ(store().GetString("SHOPITEMTOUSE", ""), "Star");
}

}  // namespace
}  // namespace bs::test
