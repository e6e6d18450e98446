#pragma once

namespace tallydoo {

// `tallydoo forget [--profile NAME | --data DIR] [--yes]`: argv[0] is "forget".
// Deletes one profile's practice record after a yes on a terminal (`--yes` for
// scripts) and leaves its store alone. 0 when deleted or there was none, 1 when
// not confirmed or it could not be deleted, 2 for a command line it does not
// understand.
int runForget(int argc, char** argv);

} // namespace tallydoo
