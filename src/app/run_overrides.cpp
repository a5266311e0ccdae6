/*
 * Keeps at most one value per settings row when rows are set through SetSetting, and lays the
 * run's host options over the build's.
 */
#include "app/run_overrides.h"

namespace bs {

// Rows are matched by address, so a copy of a row finds nothing. The returned pointer goes into
// `settings` and may dangle once a row is added.
const std::string* RunOverrides::Setting(const SettingRow& row) const {
    for (const SettingOverride& o : settings)
        if (o.row == &row) return &o.value;
    return nullptr;
}

void RunOverrides::SetSetting(const SettingRow& row, std::string value) {
    for (SettingOverride& o : settings)
        if (o.row == &row) {
            o.value = std::move(value);
            return;
        }
    settings.push_back({&row, std::move(value)});
}

HostSettings RunOverrides::Host(HostSettings build) const {
    if (!conversionUrl.empty()) build.conversionUrl = conversionUrl;
    if (ads) build.ads = *ads;
    if (noPanel) build.panel = false;
    return build;
}

}  // namespace bs
