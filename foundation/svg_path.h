// Reads the path data of item shapes and frame edge tiles ("M152.668,114.582H4.168V29.277l148.5-27.945z")
// into paths.
//
// The reader understands the commands M L H V C S Q T Z in both cases (lower case relative to the current
// point); arcs are not part of the set. It follows the stored shapes' own dialect, which differs from
// general SVG path data in ways the stored shapes rely on:
// - a command reads only its own arguments: extra numbers are ignored, never repeated as further segments;
// - separators are space and comma, and a minus sign ends the number before it ("3-4" is 3 and -4, so an
//   exponent with a minus sign is not one number);
// - a missing number reads as 0 or leaves the coordinate at the value the previous command read there;
// - T (and Q or q with one point) uses the current point as its control point, with no reflection;
//   S (and C or c with fewer than three points) reflects the previous cubic's second control point, or
//   uses the current point after anything else;
// - Z closes the subpath but leaves the current point where it was, so relative commands after it
//   continue from the last point drawn;
// - text that does not start with a command letter ends the reading: what was built so far is the result
//   (so a string that starts with a space gives nothing).
// Nothing is reported: malformed text yields the geometry read before the fault.
#pragma once

#include <string_view>

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/path.h"

namespace quilt {

// ---- The reading steps, on a cursor into the text ----

// When `path` starts with a command letter, removes it, moves the text up to the next command letter (or
// the rest of the text) into `arguments` and answers the letter. Otherwise answers 0 and changes nothing.
char nextSvgPathCommand(std::string_view& path, std::string_view& arguments);
// Reads up to 2 * n numbers from the front of `arguments` into `points` (which holds at least n points),
// consuming each number and the spaces and commas after it. Exactly one number goes to points[0].x and
// answers 1; otherwise numbers are stored pairwise and the answer is the number of complete pairs.
int parseSvgNumbers(std::string_view& arguments, gfx::Point* points, int n);
// Removes every leading character equal to `a` or `b`.
void trimLeadingCharacters(std::string_view& text, char a, char b);

// ---- Back ends ----

// Adds the shape to the context's current path, every point p placed at
// (rect.x + p.x * rect.width / viewBox.width, rect.y + p.y * rect.height / viewBox.height). The caller
// fills or strokes afterwards. An empty or non-finite view box adds nothing, and so does a shape reaching
// beyond a billion device pixels (hostile data that would stall the rasteriser).
void drawSvgPathInContext(gfx::Context& context, const gfx::Rect& rect, std::string_view path,
                          gfx::Size viewBox);

// A new path of the shape, each point under `transform` when one is given.
gfx::Path createPathFromSvg(const gfx::AffineTransform* transform, std::string_view path);

// Appends the shape to `target` under `transform` (when given). Z adds nothing here. With `connect`, the
// first move adds nothing (its point still becomes the current point), so the shape continues the
// subpath already open in `target`; later moves are added.
void appendSvgToPath(gfx::Path& target, const gfx::AffineTransform* transform, std::string_view path,
                     bool connect);

}  // namespace quilt
