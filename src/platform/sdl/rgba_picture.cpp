/*
 * Converts between tightly packed RGBA bytes and a PNG held in memory. EncodePng copies the pixels
 * into a surface and has SDL_image write it through a custom stream that appends to a string.
 * DecodePng goes the other way, converting whatever pixel format the PNG had to RGBA32 before
 * packing its rows. Both throw PngError when SDL or SDL_image reports a failure.
 */
#include "platform/sdl/rgba_picture.h"

#include "platform/sdl/sdl_handles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>

namespace Lumora::Platform::Sdl {

namespace {

// SDL has no stream that grows in memory: this one appends whatever is written to a string.
size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    // The stream only borrows the string. The result counts items, not bytes, because SDL takes a
    // number below count as a failed write.
    auto& bytes = *static_cast<std::string*>(stream->hidden.unknown.data1);
    bytes.append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 StringSize(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

// The PNG writer only writes from the front: a seek that stays at the end is all it needs.
Sint64 SeekAtEnd(SDL_RWops* stream, Sint64 offset, int whence) {
    const Sint64 end = StringSize(stream);
    // A zero offset from the current position or the end is how SDL asks where the stream stands,
    // and with appending only that is the string's length.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) {
        return end;
    }
    if (whence == RW_SEEK_SET && offset == end) {
        return end;
    }
    // SDL_SetError returns -1, which is also how a seek reports failure.
    return SDL_SetError("a PNG being written cannot seek back");
}

// Frees the stream alone; the string belongs to EncodePng, which still has to return it.
int CloseStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

} // namespace

std::string EncodePng(const RgbaPicture& picture) {
    // A 2 x 3 picture must bring 24 bytes. A negative side merely wraps in this unsigned product,
    // and the sign tests below refuse it.
    const std::size_t expected =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != expected) {
        throw PngError("a picture of " + std::to_string(picture.width) + " x " +
                       std::to_string(picture.height) + " pixels with " +
                       std::to_string(picture.pixels.size()) + " bytes cannot be encoded");
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr) {
        throw PngError(std::string("no room for the picture: ") + SDL_GetError());
    }
    const auto row = static_cast<std::size_t>(picture.width) * 4;
    // Copied row by row because the surface's pitch may be larger than the packed row.
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    picture.pixels.data() + static_cast<std::size_t>(y) * row, row);
    }
    std::string bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        throw PngError(std::string("no room for the PNG: ") + SDL_GetError());
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = StringSize;
    stream->seek = SeekAtEnd;
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = AppendToString;
    stream->close = CloseStream;
    // The final 1 hands the stream over to SDL_image, which closes it through CloseStream, so it
    // must not be touched or closed afterwards.
    if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0) {
        throw PngError(std::string("the PNG cannot be encoded: ") + IMG_GetError());
    }
    return bytes;
}

RgbaPicture DecodePng(std::string_view bytes) {
    // Reads the caller's bytes in place, so they must stay alive until the stream is closed. Empty
    // input already fails here, as SDL refuses a memory stream of size 0.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        throw PngError(std::string("the bytes cannot be read: ") + SDL_GetError());
    }
    // The check puts the stream back where it was, so the loader below still starts at the first
    // byte.
    if (IMG_isPNG(stream) == 0) {
        SDL_RWclose(stream);
        throw PngError("not a PNG");
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(stream));
    // The loader does not close the stream, so this happens once, ahead of the test for failure.
    SDL_RWclose(stream);
    if (decoded == nullptr) {
        throw PngError(std::string("the PNG cannot be decoded: ") + IMG_GetError());
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) {
        throw PngError(std::string("the PNG cannot be converted: ") + SDL_GetError());
    }
    RgbaPicture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    const auto row = static_cast<std::size_t>(rgba->w) * 4;
    picture.pixels.resize(row * static_cast<std::size_t>(rgba->h));
    // Drops any padding at the end of the surface's rows, so that the picture holds exactly width
    // * height * 4 bytes.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * row,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    row);
    }
    return picture;
}

} // namespace Lumora::Platform::Sdl
