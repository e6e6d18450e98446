/*
 * Turns what a round reports into entries of the shared practice record. Two callbacks are hung on
 * the round: one flattens each resolved question into a sign, two numbers and a line of text for
 * the typed entries, the other files the ended level with its outcome and elapsed time. The
 * helpers above them only translate the round's values into the record's.
 */
#include "adventure/RoundRecord.h"

#include "adventure/Round.h"
#include "record/PracticeRecord.h"

#include "engine/base/Clock.h"

#include <memory>
#include <string>

namespace adventure {

namespace {

// A coin cluster asks for a count, not a fact of the operation.
constexpr int kCoinKind = 5;
// A chest carries a sum the child never sees.
constexpr int kChestKind = 4;

// Operators count from 1, so 3 reads index 2, 'x'; a number outside 1-4 gives '?' instead of
// reading past the string.
char signOf(int op) { return op >= 1 && op <= 4 ? "+-x/"[op - 1] : '?'; }

// "4:4 7:47 X: 5:5": each key (a digit, X for erase, T for a tap on the
// stage, C for a collision that wiped the entry) and the entry it left.
std::string entriesText(const std::vector<Keystroke>& strokes) {
    std::string text;
    for (const Keystroke& k : strokes) {
        if (!text.empty()) text += ' ';
        // Key 7 becomes '7' by offset, but zero is key 10 and needs its own case.
        text += k.key >= 1 && k.key <= 9          ? static_cast<char>('0' + k.key)
                : k.key == kZeroKey                ? '0'
                : k.key == kEraseKey               ? 'X'
                : k.key == Keystroke::kStageTap    ? 'T'
                                                   : 'C';
        text += ':' + k.entry;
    }
    return text;
}

tallydoo::Resolution resolutionOf(Outcome o) {
    switch (o) {
    case Outcome::Right: return tallydoo::Resolution::Right;
    case Outcome::Hit: return tallydoo::Resolution::Hit;
    case Outcome::PickedUp: return tallydoo::Resolution::PickedUp;
    case Outcome::LeftAtLevelEnd: return tallydoo::Resolution::LeftAtEnd;
    }
    // Reached only by a value outside the enumeration, which then counts as left open.
    return tallydoo::Resolution::LeftAtEnd;
}

const char* levelOutcomeOf(LevelOutcome o) {
    return o == LevelOutcome::Won ? "won" : o == LevelOutcome::Failed ? "failed" : "left";
}

} // namespace

void keepRecordOf(Round& round, int operatorMode) {
    // The mode is captured by value because the callback outlives this call. In the mixed
    // adventure it stays 5, while the sign below shows the question's real operation.
    round.onQuestion = [operatorMode](const QuestionRecord& r) {
        tallydoo::AnsweredQuestion q;
        q.op = operatorMode;
        q.level = r.level;
        q.character = r.character;
        q.kind = r.kind;
        q.expected = r.expected;
        // A cluster of 6 coins is filed as '#', 6, 0.
        q.sign = r.kind == kCoinKind ? '#' : signOf(r.op);
        q.operand1 = r.kind == kCoinKind ? r.expected : r.operand1;
        q.operand2 = r.kind == kCoinKind ? 0 : r.operand2;
        q.entries = entriesText(r.entries);
        q.resolution = resolutionOf(r.outcome);
        // The lesson test comes first, so a chest asked as a lesson step is filed as Lesson, not
        // Hidden.
        q.asked = r.lessonStep            ? tallydoo::Asked::Lesson
                  : r.kind == kChestKind ? tallydoo::Asked::Hidden
                                         : tallydoo::Asked::Shown;
        q.msToRight = r.millisToAnswer;
        tallydoo::PracticeRecord::shared().add(q);
    };
    // Taken once, here, so the level's time runs from this call, not from the first question.
    const std::int64_t started = stagekit::Clock::now();
    round.onLevelEnd = [started](const LevelRecord& l) {
        tallydoo::PracticeRecord::shared().add(tallydoo::PlayedLevel{
            .op = l.operatorMode,
            .level = l.level,
            .character = l.character,
            .outcome = levelOutcomeOf(l.outcome),
            .stars = l.stars,
            .seconds = static_cast<double>(stagekit::Clock::now() - started)});
    };
}

} // namespace adventure
