#pragma once
// The one font of all text, opened once per pixel size it is drawn at.
#include <cstdint>
#include <string>
#include <vector>

struct _TTF_Font;

namespace bs {

/// Finds the font file on first use (the configured file, the build setting "font", else
/// fontconfig's CJK match), keeps its bytes, and opens a face per (pixel size, bold), least
/// recently used ones closed beyond a small bound.
class FontSet {
public:
    /// `configuredFile` empty: look the font up on first use.
    explicit FontSet(std::string configuredFile);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// The face for text `pixelSize` pixels high. Throws DataError when no font can be found
    /// or read; std::runtime_error with SDL_ttf's text when it cannot be opened.
    _TTF_Font* Get(int pixelSize, bool bold);
    /// True when the font draws `codePoint` with a glyph of its own (not the missing-glyph box).
    /// Throws like Get when no font can be found.
    bool HasGlyph(char32_t codePoint);
    /// The font file in use (empty before first use).
    const std::string& file() const { return file_; }

private:
    void Load();

    struct Face {
        int size;
        bool bold;
        _TTF_Font* font;
        uint64_t lastUse;
    };
    std::string configured_;
    std::string file_;
    std::string bytes_;  // the file's content; every face reads from it
    bool loaded_ = false;
    std::vector<Face> faces_;
    uint64_t clock_ = 0;
};

}  // namespace bs
