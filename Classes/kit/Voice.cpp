#include "kit/Voice.h"

#include "engine/audio/Audio.h"
#include "engine/audio/WavLength.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/Store.h"
#include "shell/Globals.h"

#include <cstring>
#include <map>

using namespace stagekit;

namespace tallydoo {
namespace {

// The voice's one timer: the end of the clip being said.
const SelectorKey kNextClip = [] {
    SelectorKey k;
    const char name[] = "voice: next clip";
    std::memcpy(k.bytes.data(), name, sizeof name);
    return k;
}();

// A clip's length, read once per file; a clip that is not there (or not a
// WAV file) takes no time, so the queue goes on past it.
float secondsOf(const std::string& clip) {
    static std::map<std::string, float> known;
    const std::string path = FileUtils::instance().fullPathFor(clip);
    auto it = known.find(path);
    if (it == known.end()) it = known.emplace(path, static_cast<float>(wavSeconds(path).value_or(0.0))).first;
    return it->second;
}

// The numbers of a sum have clips from 0 to 100; another one is missing (and
// logged once), and the rest of the sum is said without it.
std::string number(int n) { return Voice::clip(std::to_string(n)); }

} // namespace

Voice& Voice::shared() {
    static Voice* voice = new Voice;  // lives as long as the process: the scheduler holds it as a target
    return *voice;
}

bool Voice::enabled() { return Store::shared().getBool(Keys::Read_Aloud); }

void Voice::setEnabled(bool on) {
    Store::shared().setBool(Keys::Read_Aloud, on);
    Store::shared().flush();
    if (!on) shared().stop();
}

std::string Voice::clip(const std::string& name) { return "say/" + name + ".wav"; }

std::vector<std::string> Voice::questionClips(int op, int operand1, int operand2, int kind) {
    if (kind == 4) return {};
    if (kind == 5) return {clip("how_many_coins")};
    static constexpr const char* words[] = {"plus", "plus", "minus", "times", "divided_by"};
    return {number(operand1), clip(words[op >= 1 && op <= 4 ? op : 1]), number(operand2)};
}

void Voice::say(const std::vector<std::string>& clips) {
    if (!enabled() || clips.empty()) return;
    waiting_.push_back(clips);
    if (!speaking()) startNext();
}

void Voice::ask(const std::vector<std::string>& clips) {
    if (!enabled()) return;
    waiting_.clear();
    say(clips);
}

void Voice::startNext() {
    Scheduler& s = Director::instance().getScheduler();
    s.unschedule(this, kNextClip);
    playing_ = 0;
    while (playing_ == 0 && (!saying_.empty() || !waiting_.empty())) {
        if (saying_.empty()) {
            saying_.assign(waiting_.front().begin(), waiting_.front().end());
            waiting_.pop_front();
        }
        const std::string clip = saying_.front();
        saying_.pop_front();
        const float seconds = secondsOf(clip);
        if (seconds <= 0) continue;
        playing_ = Audio::playEffect(clip);
        s.schedule(this, kNextClip, [this](float) { startNext(); }, seconds, 0);
    }
}

void Voice::stop() {
    saying_.clear();
    waiting_.clear();
    Director::instance().getScheduler().unschedule(this, kNextClip);
    if (playing_ != 0) Audio::stopEffect(playing_);
    playing_ = 0;
}

void Voice::reset() {
    saying_.clear();
    waiting_.clear();
    playing_ = 0;
    Director::instance().getScheduler().removeTarget(this);
}

} // namespace tallydoo
