#pragma once
// A picture's planes one after another with no gaps between rows, the form vendors hand their
// decoded-frame callbacks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/VendorPlayers/Core/CoreSink.h"

namespace vpcore {

enum class ChromaOrder { kUV, kVU };

// Y, then the chroma planes in the given order, each of (width/2) x (height/2) bytes. The
// answer is the number of bytes packed.
size_t PackPlanes(const Picture& picture, ChromaOrder order, std::vector<uint8_t>& out);

}  // namespace vpcore
