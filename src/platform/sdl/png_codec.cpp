// PNG reading and writing through SDL_image.
#include "platform/drawing/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/base/files.h"

namespace bs {

namespace {

Result<void> PngReady() {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return Error{std::string("PNG support unavailable: ") + IMG_GetError()};
    return {};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies any decoded surface into a tightly packed RGBA bitmap.
Result<Bitmap> FromSurface(SDL_Surface* decoded) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return Error{std::string("cannot convert the image to RGBA: ") + SDL_GetError()};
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

Result<Bitmap> DecodePng(const std::string& bytes) {
    if (Result<void> ready = PngReady(); !ready) return ready.error();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Error{std::string("cannot read the PNG bytes: ") + SDL_GetError()};
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) return Error{std::string("not a readable PNG: ") + IMG_GetError()};
    return FromSurface(decoded.get());
}

Result<std::string> EncodePng(const Bitmap& image) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return Error{"cannot encode an empty or inconsistent image as PNG"};
    if (Result<void> ready = PngReady(); !ready) return ready.error();
    // SDL only reads the pixels here; the surface never writes to them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                          image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Error{std::string("cannot wrap the image for PNG encoding: ") + SDL_GetError()};
    StringSink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return Error{std::string("cannot make a PNG buffer: ") + SDL_GetError()};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = StringSize;
    rw->seek = StringSeek;
    rw->read = StringRead;
    rw->write = StringWrite;
    rw->close = StringClose;
    rw->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) return Error{std::string("PNG encoding failed: ") + IMG_GetError()};
    return std::move(sink.bytes);
}

Result<void> SavePng(const Bitmap& image, const std::filesystem::path& file) {
    Result<std::string> bytes = EncodePng(image);
    if (!bytes) return bytes.error();
    // Through a temporary and a rename, so a failed write leaves any old picture whole, and
    // only a regular file is ever replaced.
    // Unlike WriteAll, a picture goes only into a folder that already exists.
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec))
        return Error{file.string() + ": no folder " + file.parent_path().string()};
    return Files::WriteAll(file, *bytes);
}

Result<Bitmap> LoadPng(const std::filesystem::path& file) {
    if (Result<void> ready = PngReady(); !ready) return ready.error();
    Result<std::string> bytes = Files::ReadAll(file);
    if (!bytes) return Error{file.string() + ": " + bytes.error().message};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return Error{file.string() + ": " + SDL_GetError()};
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) return Error{file.string() + ": not a readable PNG: " + IMG_GetError()};
    return FromSurface(decoded.get());
}

}  // namespace bs
