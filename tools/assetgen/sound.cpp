/*
 * Makes sound files by composing command lines for sox, lame and a speech synthesizer. makeSound
 * picks a source by the entry's drawer, renders it to a raw WAV, normalises that into a second WAV
 * and encodes it under the entry's name. Tunes and effects are written as small text scores, whose
 * segments are rendered one by one and then joined. makeClip takes a shorter path for spoken clips
 * and writes its compressed WAV directly. Steps run in order, and the first failure stops the work
 * and leaves its reason in the error string.
 */
#include "sound.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "run_tool.h"
#include "speech.h"

namespace assetgen {
namespace {

using Args = std::vector<std::string>;
// Kept as text because it is used only as a command argument.
constexpr const char* kRate = "22050";

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) {
        auto b = cur.find_first_not_of(' ');
        auto e = cur.find_last_not_of(' ');
        // Blank pieces are dropped, so a score may end in ';'. An empty field therefore shifts the
        // later ones: "a,,b" gives two pieces, not three.
        if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
    }
    return out;
}

// One note or noise burst: "type,frequency,seconds[,volume]"; frequency "a-b" glides.
bool synthSegment(const std::string& spec, const std::string& out, std::string& err) {
    auto f = split(spec, ',');
    if (f.size() < 3) {
        err = "bad sound segment '" + spec + "'";
        return false;
    }
    const std::string& type = f[0];
    const std::string& dur = f[2];
    std::string vol = f.size() > 3 ? f[3] : "0.7";
    // The -R option makes sox's random numbers repeatable, so noise comes out the same on each
    // build. The -n option stands for an empty input.
    Args a = {"sox", "-R", "-n", "-r", kRate, "-c", "1", "-b", "16", out, "synth", dur, type};
    if (type == "rest") {
        // Trimming the endless empty input to the duration gives silence.
        a = {"sox", "-R", "-n", "-r", kRate, "-c", "1", "-b", "16", out, "trim", "0", dur};
        return runTool(a, err);
    }
    // Noise takes no frequency. Its score still carries a 0 there, which keeps the duration in the
    // third field.
    if (type.find("noise") == std::string::npos) a.push_back(f[1]);
    // The short fades, 4 ms in and 30 ms out, bring each segment to silence at its ends, so joined
    // segments do not click.
    for (const std::string& x : {std::string("vol"), vol, std::string("fade"), std::string("q"),
                                 std::string("0.004"), dur, std::string("0.03")})
        a.push_back(x);
    // Further fields are extra sox effects, split into words and run after the volume and fade. In
    // "whoosh", "highpass 1800 fade q 0.1 0.3 0.15" adds seven arguments.
    for (std::size_t i = 4; i < f.size(); ++i)
        for (const auto& w : split(f[i], ' ')) a.push_back(w);
    return runTool(a, err);
}

// Note names of the tune: C4 = 60.
double midiHz(int n) {
    double hz = 440.0;
    int d = n - 69;
    // The twelfth root of two, one semitone. Note 72 is three steps above 69 and gives about
    // 523.25 Hz; note 57 is twelve below and gives 220.
    double step = 1.0594630943592953;
    for (; d > 0; --d) hz *= step;
    for (; d < 0; ++d) hz /= step;
    return hz;
}

std::string hz(int midi) {
    std::ostringstream s;
    // Six significant digits, so note 72 is written as 523.251.
    s.precision(6);
    s << midiHz(midi);
    return s.str();
}

// The looping menu tune: a bouncy plucked melody over a soft bass, 16 s, C major.
std::string tuneScore(bool bass) {
    // A 0 is a rest. The 64 steps of 0.25 s must last as long as the 32 bass notes of 0.5 s, 16 s
    // each, or one part would end before the other and spoil the loop.
    static const int melody[] = {72, 76, 79, 76, 77, 81, 79, 76, 74, 77, 76, 72, 74, 76, 74, 67,
                                 72, 76, 79, 84, 81, 79, 77, 76, 74, 72, 74, 76, 72, 0,  72, 0,
                                 76, 77, 79, 79, 81, 79, 77, 76, 77, 76, 74, 72, 74, 76, 77, 79,
                                 81, 79, 77, 76, 74, 77, 76, 74, 72, 76, 74, 71, 72, 0,  0,  0};
    static const int bassLine[] = {48, 55, 53, 55, 50, 55, 55, 43, 48, 55, 53, 55, 50, 55, 48, 48,
                                   48, 52, 53, 48, 53, 50, 55, 43, 53, 55, 52, 57, 50, 55, 48, 48};
    std::string s;
    if (!bass) {
        for (int n : melody) s += (n ? "pluck," + hz(n) + ",0.25,0.55" : std::string("rest,0,0.25")) + ";";
    } else {
        for (int n : bassLine) s += "triangle," + hz(n) + ",0.5,0.35;";
    }
    return s;
}

const std::map<std::string, std::string>& effectScores() {
    // Segments are separated by ';' and play one after another, so "coin" lasts 0.07 + 0.24 = 0.31
    // s. Fields within a segment follow the order synthSegment reads.
    static const std::map<std::string, std::string> m = {
        {"click", "sine,1200,0.06,0.8"},
        {"soft_click", "triangle,660,0.07; triangle,990,0.06"},
        {"tap", "sine,1500,0.045,0.8"},
        {"key", "sine,880,0.05; sine,1320,0.06"},
        {"bubble_click", "triangle,523,0.06; triangle,784,0.08"},
        {"play", "square,523,0.08,0.4; square,659,0.08,0.4; square,784,0.16,0.4"},
        {"coin", "square,988,0.07,0.35; square,1319,0.24,0.35"},
        {"coins", "square,988,0.06,0.35; square,1319,0.06,0.35; square,1568,0.06,0.35; square,1976,0.24,0.35"},
        {"treasure", "sine,784,0.1; sine,988,0.1; sine,1175,0.1; sine,1568,0.35"},
        {"time", "sine,1047,0.08; sine,1568,0.18"},
        {"star", "sine,1568-3136,0.3,0.6"},
        {"sparkle", "sine,2093,0.06; sine,2637,0.14"},
        {"whoosh", "whitenoise,0,0.3,0.6,highpass 1800 fade q 0.1 0.3 0.15"},
        {"rocket", "brownnoise,0,1.2,0.9,lowpass 1400 fade q 0.4 1.2 0.6"},
        {"explosion", "brownnoise,0,0.9,1.0,lowpass 900 fade q 0 0.9 0.8"},
        {"pop", "pinknoise,0,0.07,0.9,highpass 500"},
        {"gun", "whitenoise,0,0.14,0.8,lowpass 2500 fade q 0 0.14 0.13"},
        {"monster1", "square,420-110,0.32,0.35"},
        {"monster2", "sawtooth,620-160,0.32,0.35"},
        {"fall", "sine,600-90,0.45; brownnoise,0,0.18,0.9,lowpass 600"},
        {"slide", "triangle,280-900,0.22,0.6"},
        {"match", "triangle,500-1500,0.28,0.6"},
        {"bell", "sine,2000,0.09; sine,2000,0.2"},
        {"popup", "sine,400-1200,0.16"},
        {"win", "square,523,0.15,0.35; square,659,0.15,0.35; square,784,0.15,0.35; square,1047,0.5,0.35"},
        {"fail", "triangle,392,0.25; triangle,370,0.25; triangle,349,0.25; triangle,330,0.6"},
    };
    return m;
}

std::string lameFor(const std::string& path) {
    // The match is case-sensitive and needs at least one character before the extension.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0 ? "mp3" : "wav";
}

bool encode(const std::string& wav, const std::string& out, std::string& err) {
    // MP3 output is mono at 64 kbit/s.
    if (lameFor(out) == "mp3")
        return runTool({"lame", "--silent", "--nohist", "--noreplaygain", "-m", "m", "-b", "64", wav, out}, err);
    // Files that keep another extension hold plain 16-bit PCM WAV, which the audio
    // backend recognises by its content.
    return runTool({"sox", "-R", wav, "-r", kRate, "-c", "1", "-b", "16", "-e", "signed-integer", "-t", "wav", out}, err);
}

bool speak(const Entry& e, const std::string& raw, std::string& err) {
    // The text is required, while voice, speed and pitch fall back to defaults.
    std::string text = e.param("text");
    if (text.empty()) {
        err = e.name + ": speech without text";
        return false;
    }
    return speakToFile(e.param("voice", "en-us+f3"), e.param("speed", "135"), e.param("pitch", "62"), text, raw, err);
}

bool concatScore(const std::string& score, const std::string& tmp, const std::string& out, std::string& err) {
    auto segs = split(score, ';');
    Args cat = {"sox", "-R"};
    for (std::size_t i = 0; i < segs.size(); ++i) {
        // Files are numbered by position and added to the command in that order, which sets the
        // order of playing. The directory must already exist.
        std::string seg = tmp + "/seg" + std::to_string(i) + ".wav";
        if (!synthSegment(segs[i], seg, err)) return false;
        cat.push_back(seg);
    }
    cat.push_back(out);
    return runTool(cat, err);
}

bool tune(const std::string& tmp, const std::string& raw, std::string& err) {
    std::string mel = tmp + "/melody.wav", bass = tmp + "/bass.wav";
    // Both parts number their segments from seg0.wav, so each gets a directory of its own.
    std::filesystem::create_directories(tmp + "/m");
    std::filesystem::create_directories(tmp + "/b");
    if (!concatScore(tuneScore(false), tmp + "/m", mel, err)) return false;
    if (!concatScore(tuneScore(true), tmp + "/b", bass, err)) return false;
    // Here -m mixes the two parts so that they sound together; without it sox would play them in
    // sequence.
    return runTool({"sox", "-R", "-m", mel, bass, raw}, err);
}

}  // namespace

bool makeSound(const Entry& e, const std::string& outDir, const std::string& tmpDir, std::string& error) {
    std::filesystem::create_directories(tmpDir);
    std::string raw = tmpDir + "/raw.wav", done = tmpDir + "/done.wav";
    bool ok = false;
    // Effects peak at -2 dB. Speech is set to -1 dB with 0.03 s of silence before and 0.12 s
    // after, and the tune to -4 dB, so it peaks lower than both.
    std::vector<std::string> post = {"norm", "-2"};
    if (e.drawer == "speech") {
        ok = speak(e, raw, error);
        post = {"norm", "-1", "pad", "0.03", "0.12"};
    } else if (e.drawer == "tune") {
        ok = tune(tmpDir, raw, error);
        post = {"norm", "-4"};
    } else if (e.drawer == "effect") {
        auto it = effectScores().find(e.param("preset"));
        if (it == effectScores().end()) {
            error = e.name + ": unknown effect preset '" + e.param("preset") + "'";
            return false;
        }
        ok = concatScore(it->second, tmpDir, raw, error);
    } else {
        error = e.name + ": unknown sound maker '" + e.drawer + "'";
        return false;
    }
    if (!ok) return false;
    // Brings any source to one rate, one channel and 16 bits before encoding. sox expects effects
    // after the output file, so the post steps are appended last.
    Args a = {"sox", "-R", raw, "-r", kRate, "-c", "1", "-b", "16", done};
    a.insert(a.end(), post.begin(), post.end());
    if (!runTool(a, error)) return false;
    return encode(done, outDir + "/" + e.name, error);
}

// Speed and pitch use the same defaults as speak, so clips match other speech, but the voice comes
// from the caller. The sox silence effect here trims only the start, so the sound is reversed,
// trimmed again and turned back to cut the end. Padding comes last, so its 0.02 s and 0.06 s are
// not trimmed away.
bool makeClip(const Entry& e, const std::string& text, const std::string& voice, const std::string& outDir,
              const std::string& tmpDir, std::string& error) {
    if (text.empty()) {
        error = e.name + ": a clip without text";
        return false;
    }
    std::filesystem::create_directories(tmpDir);
    const std::string out = outDir + "/" + e.name;
    std::error_code ec;
    // The entry's name may contain subdirectories, which must exist before sox writes there. A
    // failure here is not reported directly; it shows up when sox cannot open the output.
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    const std::string raw = tmpDir + "/clip.wav";
    if (!speakToFile(voice, e.param("speed", "135"), e.param("pitch", "62"), text, raw, error)) return false;
    // The silence espeak leaves at both ends is cut, so clips said one after
    // another join like the words of one sentence.
    // 4-bit IMA ADPCM at 16 kHz: a fifth of plain PCM's size for every clip of
    // six languages, still a WAV file the audio backend reads and whose header
    // tells its length.
    return runTool({"sox", "-R", raw, "-r", "16000", "-c", "1", "-e", "ima-adpcm", "-t", "wav", out,
                    "silence", "1", "0.02", "1%", "reverse", "silence", "1", "0.02", "1%", "reverse", "norm", "-1",
                    "pad", "0.02", "0.06"},
                   error);
}

}  // namespace assetgen
