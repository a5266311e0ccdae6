#include "playfield/colors_manager.h"

#include "game/execution_order.h"
#include "settings/settings.h"

namespace bs {

BS_REGISTER_COMPONENT(ColorsManager)

namespace {
bool Safe() { return Settings::Current(SettingsTable::brickPalette) == static_cast<int>(BrickPalette::safe); }
}  // namespace

void ColorsManager::Describe(TypeBuilder<ColorsManager>& t) {
    t.Field("brickColorOnMaxLife", &ColorsManager::brickColorOnMaxLife)
        .Field("brickColorOnMinLife", &ColorsManager::brickColorOnMinLife)
        .Field("safeColorOnMaxLife", &ColorsManager::safeColorOnMaxLife)
        .Field("safeColorOnMinLife", &ColorsManager::safeColorOnMinLife)
        .Order(ExecutionOrder::ColorsManager);
}

void ColorsManager::Awake() {
    Settings::Listen(*this, [this](const SettingRow& row, const SettingValue&) {
        if (&row == &SettingsTable::brickPalette) paletteChanged.Emit();
    });
}

Color ColorsManager::MaxLife() const { return Safe() ? safeColorOnMaxLife : brickColorOnMaxLife; }
Color ColorsManager::MinLife() const { return Safe() ? safeColorOnMinLife : brickColorOnMinLife; }

}  // namespace bs
