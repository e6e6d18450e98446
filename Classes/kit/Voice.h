#pragma once
// The voice that reads to a child who cannot read yet: a sum as its question
// opens ("seven plus five", "how many coins?"), a mini-game's help card and
// the story's captions as they show. It speaks only while the profile's
// setting "Read the sums aloud" is on (off by default, and then nothing here
// makes a sound).
//
// What it says is a queue of short clips (a number, an operator word, a
// prompt), each started the moment the one before ends, so the words join
// with no gap a child hears and one sum never talks over another. A question
// answered while it is still being read stops the voice. The clips are WAV
// files in the asset folder ("say/7.wav", "say/plus.wav"); their length
// comes from their header, so headless play says the same words at the same
// moments as a window, and the dump's `sounds` shows them as they start.
#include "engine/base/Ref.h"

#include <deque>
#include <string>
#include <vector>

namespace tallydoo {

class Voice : public stagekit::Ref {
public:
    static Voice& shared();

    // The profile's setting, kept in its store (Keys::Read_Aloud).
    static bool enabled();
    static void setEnabled(bool on);

    // The clips of a question: the sum in words for signs, houses and rockets
    // (kinds 1-3), "how many coins?" for a cluster (5), nothing for a chest (4),
    // whose sum stays hidden.
    static std::vector<std::string> questionClips(int op, int operand1, int operand2, int kind);
    // "say/<name>.wav": a prompt, a help card or a story caption.
    static std::string clip(const std::string& name);

    // Queues the clips, said together, after what is being said; nothing
    // while the setting is off.
    void say(const std::vector<std::string>& clips);
    // A new question: the sums still waiting are dropped (only the latest
    // question can be answered), the one being read is finished, then this one.
    void ask(const std::vector<std::string>& clips);
    // Stops the clip that is playing and forgets the rest.
    void stop();
    bool speaking() const { return playing_ != 0; }
    // A fresh run of the app: nothing queued, nothing playing.
    void reset();

private:
    void startNext();

    std::deque<std::string> saying_;                 // the rest of what is being said
    std::deque<std::vector<std::string>> waiting_;  // what is said after it, in order
    unsigned playing_ = 0;  // effect id of the clip being said, 0 for none
};

} // namespace tallydoo
