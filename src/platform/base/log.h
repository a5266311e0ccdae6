#pragma once
// Engine log at three levels, UTF-8 to standard error.
#include <functional>
#include <string>
#include <string_view>

namespace bs {

enum class LogLevel { info, warning, error };

namespace Log {
/// Writes one line "[level] message" to standard error, always valid UTF-8. Control characters
/// in the message (line breaks among them) are written as \n, \r, \t or \xNN, the C1 controls
/// (NEL among them) and the Unicode line and paragraph separators as \uNNNN, and bytes that are
/// not UTF-8 as U+FFFD, so one call is always exactly one line and text from outside cannot
/// pass for a line of its own.
void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view m) { Write(LogLevel::info, m); }
inline void Warning(std::string_view m) { Write(LogLevel::warning, m); }
inline void Error(std::string_view m) { Write(LogLevel::error, m); }
/// At most `limit` bytes of `text` (never half a character), with its full size after a cut:
/// for text from outside (an HTTP answer, a stored value) that could make one line huge.
std::string Excerpt(std::string_view text, size_t limit = 200);
/// Lines below this level are dropped (info by default; tests and benchmarks raise it).
void SetMinimumLevel(LogLevel level);
/// Also hands every written line (without its newline) to `sink`; an empty function stops it.
/// For tests that read the log.
void SetSink(std::function<void(LogLevel level, const std::string& line)> sink);
}  // namespace Log

}  // namespace bs
