/*
 * Checks a PNG in two stages: the signature and the size in its header first, then a full decode
 * by SDL_image whose pixels are thrown away at once.
 */
#include "platform/PictureCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace mw {
namespace {

bool RejectPicture(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Bytes are widened to unsigned before shifting, so a top byte of 0x80 or more cannot overflow a
// signed int. 00 00 01 00 gives 256.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

bool CheckPng(std::string_view bytes, int maxSide, std::string* error) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return RejectPicture(error, "not a PNG");
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Signature (8), chunk length (4) and "IHDR" (4) put the width at 16 and the height at 20,
    // ending at the 24 bytes required above.
    const uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide)) {
        return RejectPicture(error, "a PNG of " + std::to_string(w) + " x " + std::to_string(h) +
                                        " pixels (at most " + std::to_string(maxSide) + " a side)");
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the source, also when decoding fails.
    SDL_Surface* surface = source ? IMG_LoadTyped_RW(source, 1, "PNG") : nullptr;
    if (!surface)
        return RejectPicture(error, std::string("the PNG does not decode (") + IMG_GetError() + ")");
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace mw
