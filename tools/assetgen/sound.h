// Spoken numbers and praise (espeak-ng), effects and the tune (sox), MP3 via lame.
#pragma once
#include <string>

#include "manifest.h"

namespace assetgen {

// Makes the sound file `outDir/e.name`, using `tmpDir` for intermediate files.
bool makeSound(const Entry& e, const std::string& outDir, const std::string& tmpDir, std::string& error);

}  // namespace assetgen
