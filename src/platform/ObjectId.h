// Handle to one life of a game object: slot plus generation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace mw {

// gen 0 is never valid. An object's id changes when it is returned to a pool or destroyed, so handles taken
// before stop resolving (Engine::Resolve returns nullptr).
struct ObjectId {
    uint32_t slot = 0;
    uint32_t gen = 0;

    constexpr bool Valid() const { return gen != 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

}  // namespace mw

template <>
struct std::hash<mw::ObjectId> {
    size_t operator()(const mw::ObjectId& id) const noexcept {
        return std::hash<uint64_t>()((static_cast<uint64_t>(id.slot) << 32) | id.gen);
    }
};
