#pragma once
// The practice part of the parents' page: how each operation goes, the facts
// most often missed and the slowest, the facts grids of addition and
// multiplication, and the last 30 days as charts. Plain HTML and inline SVG:
// no script, no network, readable on a phone-width screen.
#include "engine/base/Value.h"

#include <string>

namespace tallydoo {

// `practice` is what practiceSummary() read.
std::string practiceHtml(const stagekit::Value& practice);
// Its styles, for the page's head.
const char* practiceStyle();

} // namespace tallydoo
