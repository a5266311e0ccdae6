#include "platform/base/log.h"

#include <cstdio>
#include <string>

namespace bs::Log {
namespace {
LogLevel gMinimum = LogLevel::info;
std::function<void(LogLevel, const std::string&)> gSink;

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point, or 0
// when the bytes there are no such sequence (a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, or cut short).
size_t DecodeUtf8(std::string_view s, char32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    char32_t lowest;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f, lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f, lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

void AppendEscaped(std::string& line, std::string_view message) {
    for (size_t at = 0; at < message.size();) {
        char32_t code = 0;
        const size_t length = DecodeUtf8(message.substr(at), code);
        if (length == 0) {
            // One replacement per stray byte, as a UTF-8 reader would show it.
            line += kReplacement;
            ++at;
            continue;
        }
        if (code == '\n') line += "\\n";
        else if (code == '\r') line += "\\r";
        else if (code == '\t') line += "\\t";
        else if (code < 0x20 || code == 0x7f) {
            line += "\\x";
            line += kHex[code >> 4];
            line += kHex[code & 0xf];
        } else if ((code >= 0x80 && code <= 0x9f) || code == 0x2028 || code == 0x2029) {
            // The C1 controls (NEL among them) and the Unicode line and paragraph separators
            // end a line for readers that split on Unicode line breaks.
            line += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) line += kHex[(code >> shift) & 0xf];
        } else {
            line += message.substr(at, length);
        }
        at += length;
    }
}
}  // namespace

void SetMinimumLevel(LogLevel level) { gMinimum = level; }

void SetSink(std::function<void(LogLevel, const std::string&)> sink) { gSink = std::move(sink); }

std::string Excerpt(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Cut before a continuation byte, so a character is never split.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void Write(LogLevel level, std::string_view message) {
    if (level < gMinimum && !gSink) return;
    static constexpr const char* kNames[] = {"info", "warning", "error"};
    std::string line = "[";
    line += kNames[static_cast<int>(level)];
    line += "] ";
    AppendEscaped(line, message);
    if (gSink) gSink(level, line);
    if (level < gMinimum) return;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace bs::Log
