#include "platform/drawing/bitmap.h"

#include "platform/base/files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <optional>

#include "platform/base/files.h"

namespace bs {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool PngReady(std::string* error) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        SetError(error, std::string("PNG support unavailable: ") + IMG_GetError());
        return false;
    }
    return true;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies any decoded surface into a tightly packed RGBA bitmap.
std::optional<Bitmap> FromSurface(SDL_Surface* decoded, std::string* error) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        SetError(error, std::string("cannot convert the image to RGBA: ") + SDL_GetError());
        return std::nullopt;
    }
    Bitmap out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    const size_t rowBytes = static_cast<size_t>(out.width) * 4;
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rowBytes, src + static_cast<ptrdiff_t>(y) * rgba->pitch, rowBytes);
    return out;
}

// A write-only SDL stream that appends to a string, so PNGs can be encoded in memory.
struct StringSink {
    std::string bytes;
    Sint64 pos = 0;
};
StringSink& SinkOf(SDL_RWops* rw) { return *static_cast<StringSink*>(rw->hidden.unknown.data1); }
Sint64 StringSize(SDL_RWops* rw) { return static_cast<Sint64>(SinkOf(rw).bytes.size()); }
Sint64 StringSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    StringSink& s = SinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.pos : static_cast<Sint64>(s.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start of the buffer");
    s.pos = base + offset;
    return s.pos;
}
size_t StringRead(SDL_RWops*, void*, size_t, size_t) {
    SDL_SetError("the PNG buffer is write-only");
    return 0;
}
size_t StringWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    StringSink& s = SinkOf(rw);
    const size_t n = size * count;
    const auto at = static_cast<size_t>(s.pos);
    if (s.bytes.size() < at + n) s.bytes.resize(at + n);
    std::memcpy(s.bytes.data() + at, data, n);
    s.pos += static_cast<Sint64>(n);
    return count;
}
int StringClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

Bitmap Bitmap::Blank(int w, int h) {
    Bitmap b;
    b.width = std::max(w, 0);
    b.height = std::max(h, 0);
    b.rgba.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4, 0);
    for (size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
    return b;
}

const uint8_t* Bitmap::PixelBytes(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

Color Bitmap::GetPixel(int x, int y) const {
    const uint8_t* p = PixelBytes(x, y);
    if (!p) return {0, 0, 0, 0};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::optional<Bitmap> DecodePng(const std::string& bytes, std::string* error) {
    if (!PngReady(error)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        SetError(error, std::string("cannot read the PNG bytes: ") + SDL_GetError());
        return std::nullopt;
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) {
        SetError(error, std::string("not a readable PNG: ") + IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(decoded.get(), error);
}

std::optional<std::string> EncodePng(const Bitmap& image, std::string* error) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        SetError(error, "cannot encode an empty or inconsistent image as PNG");
        return std::nullopt;
    }
    if (!PngReady(error)) return std::nullopt;
    // SDL only reads the pixels here; the surface never writes to them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        SetError(error, std::string("cannot wrap the image for PNG encoding: ") + SDL_GetError());
        return std::nullopt;
    }
    StringSink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SetError(error, std::string("cannot make a PNG buffer: ") + SDL_GetError());
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = StringSize;
    rw->seek = StringSeek;
    rw->read = StringRead;
    rw->write = StringWrite;
    rw->close = StringClose;
    rw->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) {
        SetError(error, std::string("PNG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return std::move(sink.bytes);
}

bool SavePng(const Bitmap& image, const std::filesystem::path& file, std::string* error) {
    std::optional<std::string> bytes = EncodePng(image, error);
    if (!bytes) return false;
    // Through a temporary and a rename, so a failed write leaves any old picture whole, and
    // only a regular file is ever replaced.
    // Unlike WriteAll, a picture goes only into a folder that already exists.
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        SetError(error, file.string() + ": no folder " + file.parent_path().string());
        return false;
    }
    std::string writeError;
    if (!Files::WriteAll(file, *bytes, writeError)) {
        SetError(error, writeError);
        return false;
    }
    return true;
}

std::optional<Bitmap> LoadPng(const std::filesystem::path& file, std::string* error) {
    if (!PngReady(error)) return std::nullopt;
    std::string readError;
    std::optional<std::string> bytes = Files::ReadAll(file, &readError);
    if (!bytes) {
        SetError(error, file.string() + ": " + readError);
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) {
        SetError(error, file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) {
        SetError(error, file.string() + ": not a readable PNG: " + IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(decoded.get(), error);
}

}  // namespace bs
