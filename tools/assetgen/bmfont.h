// Bitmap fonts in the text .fnt format, glyphs rendered with cairo.
#pragma once
#include <cairo.h>

#include <string>

#include "manifest.h"

namespace assetgen {

// Renders the page picture and, when `fntPath` is not empty, writes the .fnt beside it.
// Returns the page surface (owned by the caller) or null with `error` set.
cairo_surface_t* renderBitmapFont(const Entry& e, const std::string& fntPath, std::string& error);

}  // namespace assetgen
