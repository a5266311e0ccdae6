#include "platform/sdl/font_set.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <stdexcept>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/data/data_error.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/engine.h"

namespace bs {

namespace {

constexpr size_t kMaxFaces = 16;
constexpr const char* kHowToFix =
    "set the renderer's font file or the build setting \"font\", or install fonts-wqy-microhei";

#ifdef __EMSCRIPTEN__
// The page packs its one font at a fixed place.
std::string MatchCjkFont() { return "/fonts/wqy-microhei.ttc"; }
#else
// fontconfig's best match for Chinese text; empty when it knows no font at all.
std::string MatchCjkFont() {
    if (!FcInit()) return {};
    // The library's caches are only needed for this one look-up; left alive they count as leaks.
    struct Session {
        ~Session() { FcFini(); }
    } session;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    std::string file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<const char*>(path);
    FcLangSet* langs = nullptr;
    if (!file.empty() && FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangDifferentLang)
        Log::Warning("font " + file + " has no Chinese glyphs; " + kHowToFix);
    FcPatternDestroy(match);
    return file;
}
#endif

}  // namespace

FontSet::FontSet(std::string configuredFile) : configured_(std::move(configuredFile)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

FontSet::~FontSet() {
    for (Face& f : faces_) TTF_CloseFont(f.font);
    TTF_Quit();
}

void FontSet::Load() {
    if (loaded_) return;
    std::string file = configured_;
    std::string source = "the renderer's font file";
    if (file.empty()) {
        if (const Engine* e = Engine::current()) {
            const auto& extra = e->build().extra;
            if (auto it = extra.find("font"); it != extra.end()) {
                if (!it->is_string() || it->get<std::string>().empty())
                    throw DataError::At("build.json", "", "font", "expected the path of a font file");
                std::filesystem::path p = it->get<std::string>();
                file = (p.is_absolute() ? p : Assets::Path(p.string())).string();
                source = "the build setting \"font\"";
            }
        }
    }
    if (file.empty()) {
        file = MatchCjkFont();
        source = "fontconfig's match";
        if (file.empty()) throw DataError(std::string("no font for text: fontconfig found none; ") + kHowToFix);
    }
    Result<std::string> bytes = Files::ReadAll(file);
    if (!bytes || bytes->empty())
        throw DataError("no font for text: " + file + " (" + source + ") cannot be read; " + kHowToFix);
    bytes_ = std::move(*bytes);
    file_ = file;
    loaded_ = true;
}

bool FontSet::HasGlyph(char32_t codePoint) {
    return TTF_GlyphIsProvided32(Get(32, false), static_cast<Uint32>(codePoint)) != 0;
}

_TTF_Font* FontSet::Get(int pixelSize, bool bold) {
    Load();
    ++clock_;
    for (Face& f : faces_)
        if (f.size == pixelSize && f.bold == bold) {
            f.lastUse = clock_;
            return f.font;
        }
    if (faces_.size() >= kMaxFaces) {
        auto oldest = faces_.begin();
        for (auto it = faces_.begin(); it != faces_.end(); ++it)
            if (it->lastUse < oldest->lastUse) oldest = it;
        TTF_CloseFont(oldest->font);
        faces_.erase(oldest);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    if (!rw) throw std::runtime_error(std::string("cannot read the font bytes: ") + SDL_GetError());
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!font) throw DataError("font " + file_ + " cannot be opened: " + TTF_GetError());
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    faces_.push_back({pixelSize, bold, font, clock_});
    return font;
}

}  // namespace bs
