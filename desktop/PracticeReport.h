#pragma once
// The parts of the parents' page drawn from the practice record's summary
// (`practice`, as practiceSummary() read it): the header's figures, what the
// child knows of each operation, the last 30 days, and how the sums went.
// Plain HTML and inline SVG: no script, no network, readable on a phone.
// `name` is the child's name, already made safe for the page.
#include "ReportTexts.h"

#include "engine/base/Value.h"

#include <string>

namespace tallydoo {

// The days played and the three figures a parent reads first.
std::string practiceHeader(const stagekit::Value& practice, const ReportTexts& t);
// Per operation: the facts known, learning and not yet met, the grid of them
// with its legend, and the few facts to practise next.
std::string knowsSection(const stagekit::Value& practice, const std::string& name, const ReportTexts& t);
// The last 30 days as charts, or a sentence when none of them was played.
std::string daysSection(const stagekit::Value& practice, const std::string& name, const ReportTexts& t);
// Per operation asked, right and the typical time; the facts most missed and slowest.
std::string howSection(const stagekit::Value& practice, const ReportTexts& t);

// "7 x 8" as a page writes it: "7 × 8".
std::string questionInSigns(const std::string& question);

} // namespace tallydoo
