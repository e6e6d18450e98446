#pragma once

namespace tallydoo {

// `tallydoo forget [--profile NAME | --data DIR] [--yes]`: argv[0] is "forget".
// Deletes one profile's practice record, every file of it (its log, index and
// journal and the copies the game set aside), after a yes on a terminal
// (`--yes` for scripts), and leaves its store alone. A profile being played
// is refused. 0 when deleted or there was none, 1 when not confirmed, in play
// or it could not be deleted, 2 for a command line it does not understand.
int runForget(int argc, char** argv);

} // namespace tallydoo
