// The direction a Glow is moving in.
#pragma once

namespace mw {

enum class GlowStatus { Indo = 0, Vindo = 1 };  // rising, falling

}  // namespace mw
