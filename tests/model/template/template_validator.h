// Checks that a layout template is well formed, for the tests of every recipe.
//
// Each check answers a list of problems in plain words; an empty list means the template passed.
#pragma once

#include <string>
#include <vector>

#include "model/template/qm_template.h"

namespace quilt::template_checks {

struct TemplateChecks {
  // The cells cut the whole page: their areas add up to the page and no two of them overlap.
  bool tiles = false;
  // How far the cells' areas may miss the page, and so how large the gaps and overlaps between cells may
  // be in all. Templates whose inner corners depend on each other in a ring (a pinwheel) are placed in one
  // pass, so their joints meet only to within a sliver.
  double areaTolerance = 1e-6;
  // Every vertex lies within the page.
  bool withinPage = true;
  // Every handle dragged by +/-0.1 across and down keeps every cell valid (and the page tiled when
  // `tiles` is set); a drag that the template refuses counts as a problem too.
  bool drags = true;
};

// References: every line, cell, strip and vertex-to-line index points at something that exists; lines
// have two ends; strips, when present, come one per cell with as many indexes as their cell.
std::vector<std::string> checkReferences(const QMTemplate& tmpl);

// Every cell has 3 to 10 vertices, is listed clockwise on screen, encloses a positive area and no two of
// its edges cross.
std::vector<std::string> checkCells(const QMTemplate& tmpl);

// Every vertex lies within the page (to 1e-9).
std::vector<std::string> checkWithinPage(const QMTemplate& tmpl);

// The cells' areas add up to 1 (within `areaTolerance`) and the points of the page, sampled on a fine grid,
// lie in exactly one cell each (but for the share of them that `areaTolerance` allows).
std::vector<std::string> checkTiling(const QMTemplate& tmpl, double areaTolerance = 1e-6);

// Everything above as `checks` asks, including the handle drags.
std::vector<std::string> checkTemplate(const QMTemplate& tmpl, TemplateChecks checks);

// All problems joined into one line each, for test messages.
std::string describeProblems(const std::vector<std::string>& problems);

}  // namespace quilt::template_checks
