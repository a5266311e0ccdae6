/*
 * Builds each message that reaches the minimum level into one complete line and hands it to
 * standard error in a single write.
 */
#include "platform/log.h"

#include <cstdio>
#include <string>

namespace bs::Log {
namespace {
LogLevel gMinimum = LogLevel::info;
}

void SetMinimumLevel(LogLevel level) { gMinimum = level; }

void Write(LogLevel level, std::string_view message) {
    if (level < gMinimum) return;
    // Indexed by the LogLevel value, so the order must match the enum's.
    static constexpr const char* kNames[] = {"info", "warning", "error"};
    std::string line = "[";
    line += kNames[static_cast<int>(level)];
    line += "] ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}
}  // namespace bs::Log
