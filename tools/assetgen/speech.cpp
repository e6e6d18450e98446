/*
 * Turns one text into one WAV file in two halves that meet at the command line. speakToFile starts
 * this same program again with --speak, and speakMain, running in that child, drives espeak-ng.
 * The library hands its sound in pieces to collect, which gathers them in g_samples, and writeWav
 * stores them once synthesis has ended.
 */
#include "speech.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "run_tool.h"

namespace assetgen {
namespace {

// Never emptied, so a second speakMain in the same process would write the first clip's samples
// too.
std::vector<std::int16_t> g_samples;

// espeak-ng marks the end of synthesis with a null wav, hence the check.
int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0) g_samples.insert(g_samples.end(), wav, wav + count);
    return 0;  // go on
}

// Low byte first whatever the host's byte order, as WAV requires: 2036 (0x7F4) becomes F4 07 00
// 00.
void put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool writeWav(const std::string& path, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(g_samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Counts what follows this field: the 44-byte header less its first 8, plus the samples. 1000
    // samples give 2000 + 36 = 2036.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate) * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    for (std::int16_t s : g_samples) put16(f, static_cast<std::uint16_t>(s));
    return std::fclose(f) == 0;
}

}  // namespace

int speakMain(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: assetgen --speak VOICE SPEED PITCH OUT.wav TEXT\n");
        return 2;
    }
    const std::string voice = argv[2], out = argv[5], text = argv[6];
    // Returns the sample rate, which the WAV header needs later. The last flag makes missing voice
    // data an error return instead of ending the process.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        std::fprintf(stderr, "assetgen: the speech library did not start\n");
        return 1;
    }
    espeak_SetSynthCallback(collect);
    // A voice by its name, else by its language ("fr-fr+f3"), as the speaker's
    // own command line chooses one.
    espeak_VOICE byLanguage{};
    byLanguage.languages = voice.c_str();
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK && espeak_SetVoiceByProperties(&byLanguage) != EE_OK) {
        std::fprintf(stderr, "assetgen: no voice \"%s\"\n", voice.c_str());
        return 1;
    }
    espeak_SetParameter(espeakRATE, std::atoi(argv[3]), 0);
    espeak_SetParameter(espeakPITCH, std::atoi(argv[4]), 0);
    std::srand(1);  // the breath noise: the same draws as a new process's
    // The size includes the closing zero byte.
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr) != EE_OK ||
        espeak_Synchronize() != EE_OK) {
        std::fprintf(stderr, "assetgen: could not speak \"%s\"\n", text.c_str());
        return 1;
    }
    espeak_Terminate();
    // With no samples, writeWav is not called and no file is created.
    if (g_samples.empty() || !writeWav(out, rate)) {
        std::fprintf(stderr, "assetgen: nothing spoken into %s\n", out.c_str());
        return 1;
    }
    return 0;
}

bool speakToFile(const std::string& voice, const std::string& speed, const std::string& pitch,
                 const std::string& text, const std::string& out, std::string& error) {
    std::error_code ec;
    // Read once and kept for later calls, even when it fails and leaves an empty path.
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (self.empty()) {
        error = "cannot find this program to speak \"" + text + "\"";
        return false;
    }
    // The order must match the argv indexes in speakMain, from voice at 2 to text at 6.
    return runTool({self, "--speak", voice, speed, pitch, out, text}, error);
}

}  // namespace assetgen
