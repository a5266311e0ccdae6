#pragma once
// UTF-8 text as code points.
#include <string>
#include <string_view>

namespace bs {

/// The code points of UTF-8 text; a malformed or cut-off sequence reads as U+FFFD, one per
/// byte that starts it.
std::u32string DecodeUtf8(std::string_view text);
/// Bytes of the sequence that `lead` starts (1 for ASCII and for a byte that starts none).
size_t Utf8SequenceLength(char lead);

}  // namespace bs
