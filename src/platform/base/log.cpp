#include "platform/base/log.h"

#include <cstdio>
#include <string>

namespace bs::Log {
namespace {
LogLevel gMinimum = LogLevel::info;
std::function<void(LogLevel, const std::string&)> gSink;

void AppendEscaped(std::string& line, std::string_view message) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : message) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\n') line += "\\n";
        else if (c == '\r') line += "\\r";
        else if (c == '\t') line += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            line += "\\x";
            line += kHex[c >> 4];
            line += kHex[c & 0xf];
        } else {
            line += ch;
        }
    }
}
}  // namespace

void SetMinimumLevel(LogLevel level) { gMinimum = level; }

void SetSink(std::function<void(LogLevel, const std::string&)> sink) { gSink = std::move(sink); }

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
