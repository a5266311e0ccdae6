#include "app/languages.h"

#include <cstdio>

#include "platform/base/assets.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/data/data_error.h"
#include "platform/drawing/drawing.h"
#include "platform/i18n/language_choice.h"
#include "platform/i18n/strings.h"
#include "platform/store/storage.h"
#include "settings/settings_table.h"

namespace bs {

namespace {

std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

void CheckGlyphs(const Strings& strings, Renderer& renderer) {
    for (const StringTable& t : strings.tables()) {
        auto check = [&](const std::string& field, const std::string& text) {
            std::u32string points;
            for (char32_t c : DecodeUtf8(text))
                if (c >= 0x20) points.push_back(c);  // line breaks draw no glyph
            std::string font;
            std::u32string missing = renderer.MissingGlyphs(points, &font);
            if (missing.empty()) return;
            std::string names;
            for (char32_t c : missing) names += (names.empty() ? "" : ", ") + CodePointName(c);
            throw DataError::At(t.file(), "", field, "the font " + font + " has no glyph for " + names);
        };
        check("name", t.name());
        for (const auto& [key, text] : t.entries()) check("strings." + key, text);
    }
}

}  // namespace

LanguageChoice ChooseLanguage(const Strings& strings, const RunOverrides& run, const std::string& stored) {
    if (const std::string* given = run.Setting(SettingsTable::language)) {
        if (!strings.Has(*given)) {
            std::string known;
            for (const std::string& l : strings.languages()) known += (known.empty() ? "" : ", ") + l;
            throw DataError("--lang " + *given + ": no string table " +
                            Assets::Path("strings/" + *given + ".json").string() + " (there are " + known + ")");
        }
        return {*given, "option"};
    }
    // A stored code without a table (a language a later version dropped) is the settings'
    // to report; the system decides then.
    if (!stored.empty() && strings.Has(stored)) return {stored, "stored"};
    return {LanguageForLocales(SystemLocales(), strings.languages()), "the system's"};
}

std::unique_ptr<Strings> LoadStrings() {
    std::unique_ptr<Strings> strings = Strings::Load(Assets::Path("strings"));
    strings->CheckHolds(StringKey::All());
    return strings;
}

void AddStrings(Engine& engine, const RunOverrides& run) {
    std::unique_ptr<Strings> strings = LoadStrings();
    const LanguageChoice choice =
        ChooseLanguage(*strings, run, engine.storage().GetString(SettingsTable::language.key, ""));
    strings->SetLanguage(choice.code);
    Log::Info("language: " + choice.code + " (" + choice.reason + ")");
    engine.AddModule(std::move(strings));
}

void CheckStringGlyphs(Engine& engine) {
    Renderer* renderer = engine.module<Renderer>();
    Strings* strings = engine.module<Strings>();
    if (renderer && strings) CheckGlyphs(*strings, *renderer);
}

}  // namespace bs
