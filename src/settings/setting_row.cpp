#include "settings/setting_row.h"

#include <algorithm>
#include <charconv>

namespace bs {

int SettingRow::FromStored(int stored) const {
    switch (kind) {
        case SettingKind::toggle: return stored != 0 ? 1 : 0;
        case SettingKind::range: return std::clamp(stored, min, max);
        case SettingKind::list: return Allows(stored) ? stored : defaultValue;
        case SettingKind::language: break;
    }
    return defaultValue;
}

bool SettingRow::Allows(int value) const {
    switch (kind) {
        case SettingKind::toggle: return value == 0 || value == 1;
        case SettingKind::range: return value >= min && value <= max;
        case SettingKind::list: return std::find(values.begin(), values.end(), value) != values.end();
        case SettingKind::language: break;
    }
    return false;
}

std::string SettingRow::Allowed() const {
    switch (kind) {
        case SettingKind::toggle: return "0 or 1";
        case SettingKind::range: return std::to_string(min) + " to " + std::to_string(max);
        case SettingKind::list: {
            std::string out;
            for (size_t i = 0; i < values.size(); ++i)
                out += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + std::to_string(values[i]);
            return out;
        }
        case SettingKind::language: break;
    }
    return "a language code such as zh or en";
}

std::optional<SettingValue> SettingRow::Parse(std::string_view text) const {
    if (kind == SettingKind::language) {
        const bool plain = !text.empty() && text.size() <= 8 &&
                           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (!plain) return std::nullopt;
        return SettingValue(std::string(text));
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !Allows(value)) return std::nullopt;
    return SettingValue(value);
}

int SettingRow::Next(int value) const {
    switch (kind) {
        case SettingKind::toggle: return value != 0 ? 0 : 1;
        case SettingKind::range: return std::clamp(value + step, min, max);
        case SettingKind::list: {
            auto it = std::find(values.begin(), values.end(), value);
            return it == values.end() || it + 1 == values.end() ? values.front() : *(it + 1);
        }
        case SettingKind::language: break;
    }
    return value;
}

std::string_view SettingRow::TextKey(int value) const {
    if (texts.empty()) return {};
    if (kind == SettingKind::list) {
        auto it = std::find(values.begin(), values.end(), value);
        return it == values.end() ? std::string_view() : texts[static_cast<size_t>(it - values.begin())].key();
    }
    const auto index = static_cast<size_t>(value - min);
    return value >= min && index < texts.size() ? texts[index].key() : std::string_view();
}

std::string SettingRow::Formatted(int value) const {
    std::string out(format);
    if (size_t at = out.find("{value}"); at != std::string::npos) out.replace(at, 7, std::to_string(value));
    return out;
}

}  // namespace bs
