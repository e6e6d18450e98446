#pragma once
#include <optional>
#include <string>

namespace stagekit {

// How long a PCM WAV file plays, in seconds, read from its header (the "fmt "
// chunk's byte rate and the "data" chunk's size): what a queue of clips needs
// to start the next one as the last ends, with no decoder. Nothing for a file
// that cannot be read, is not RIFF/WAVE, or has no byte rate or data chunk.
std::optional<double> wavSeconds(const std::string& path);

} // namespace stagekit
