// Tells whether downloaded bytes are a picture the game can show, before they are kept.
#pragma once

#include <string>
#include <string_view>

namespace mw {

// True when `bytes` are a whole PNG of at most maxSide x maxSide pixels that decodes. The size is read
// from the header before decoding, so a small file that claims a huge picture is refused without the
// memory its pixels would take. On false `error` says why.
bool CheckPng(std::string_view bytes, int maxSide, std::string* error);

}  // namespace mw
