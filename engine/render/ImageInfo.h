#pragma once
#include "engine/base/Geometry.h"

#include <optional>
#include <string>

namespace stagekit {

// Reads a PNG's size from its header without decoding it.
std::optional<Size> readPngSize(const std::string& path);

} // namespace stagekit
