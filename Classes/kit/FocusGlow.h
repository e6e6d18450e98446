#pragma once
// The keyboard focus as the game draws it: a soft, warm glow round the
// button, in the colours of the game's sunny buttons, never a hard box.
#include "engine/base/Geometry.h"

namespace stagekit {
class Node;
}

namespace tallydoo {

// A glow that fills `box` (design points); the engine places it on the button.
stagekit::Node* focusGlow(stagekit::Size box);

} // namespace tallydoo
