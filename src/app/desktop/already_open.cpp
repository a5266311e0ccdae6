#include "app/desktop/already_open.h"

#include <exception>

#include "app/desktop/desktop_platform.h"
#include "app/languages.h"
#include "app/startup.h"
#include "platform/base/log.h"
#include "platform/device/native_dialogs.h"
#include "platform/i18n/strings.h"
#include "settings/settings_table.h"

namespace bs {

namespace {
const StringKey kTitle{"app.alreadyOpen.title"}, kMessage{"app.alreadyOpen.message"};
}  // namespace

void TellAlreadyOpen(const RunOverrides& run, const Platform& platform) {
    try {
        PointAtData(run, platform);
        std::unique_ptr<Strings> strings = LoadStrings();
        // The store is the other program's: only read, for the language the player chose.
        const std::string stored = ReadStoredString(platform.dataFolder, SettingsTable::language.key);
        strings->SetLanguage(ChooseLanguage(*strings, run, stored).code);
        platform.dialogs()->Alert(strings->Get(kTitle),
                                  strings->Format(kMessage, {{"folder", platform.dataFolder.string()}}));
    } catch (const std::exception& e) {
        // The reason the program stops is logged already; this only says why nothing more shows.
        Log::Error(std::string("cannot say so in a message box: ") + e.what());
    }
}

}  // namespace bs
