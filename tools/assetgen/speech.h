// Speech made by the speech library itself, in a process of its own.
//
// The speaker's command-line program always starts the desktop's sound-server
// client, even when it only writes a file; the first time that client runs for a
// user it makes its runtime folder and reseeds the C library's random numbers,
// from which the voice's breath noise is drawn. So a fresh machine's first build
// spoke some numbers with other noise than every build after it. Here the library
// writes samples to us and never opens a sound device, and each clip runs in a
// new process with the noise seeded the same way, so a clip is the same bytes on
// every build.
#pragma once
#include <string>

namespace assetgen {

// The child's entry: `assetgen --speak VOICE SPEED PITCH OUT.wav TEXT`. Returns the
// exit status (0 when OUT.wav holds the spoken text as 16-bit mono PCM).
int speakMain(int argc, char** argv);

// Speaks `text` into the WAV file `out` through a child process of this program.
bool speakToFile(const std::string& voice, const std::string& speed, const std::string& pitch,
                 const std::string& text, const std::string& out, std::string& error);

}  // namespace assetgen
