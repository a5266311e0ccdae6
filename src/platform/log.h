#pragma once
// Engine log at three levels, UTF-8 to standard error.
#include <string_view>

namespace bs {

enum class LogLevel { info, warning, error };

namespace Log {
/// Writes one line "[level] message" to standard error.
void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view m) { Write(LogLevel::info, m); }
inline void Warning(std::string_view m) { Write(LogLevel::warning, m); }
inline void Error(std::string_view m) { Write(LogLevel::error, m); }
/// Lines below this level are dropped (info by default; tests and benchmarks raise it).
void SetMinimumLevel(LogLevel level);
}  // namespace Log

}  // namespace bs
