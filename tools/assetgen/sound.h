// Spoken numbers and praise (espeak-ng), effects and the tune (sox), MP3 via lame.
#pragma once
#include <string>

#include "manifest.h"

namespace assetgen {

// Makes the sound file `outDir/e.name`, using `tmpDir` for intermediate files.
bool makeSound(const Entry& e, const std::string& outDir, const std::string& tmpDir, std::string& error);

// A clip the game joins to others at play (a number, an operator word, a
// prompt): `text` said by espeak-ng in `voice`, trimmed of silence at both
// ends, as a WAV file (IMA ADPCM) whose header tells the game its length.
bool makeClip(const Entry& e, const std::string& text, const std::string& voice, const std::string& outDir,
              const std::string& tmpDir, std::string& error);

}  // namespace assetgen
