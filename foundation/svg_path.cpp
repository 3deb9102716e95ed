#include "foundation/svg_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/log.h"

namespace quilt {

using gfx::Point;

namespace {

// Device coordinates beyond this are dropped before drawing (see drawSvgPathInContext).
constexpr double kLargestDrawableCoordinate = 1e9;

constexpr std::string_view kCommandLetters = "MmLlHhVvCcSsQqTtZz";

bool isCommandLetter(char c) {
  return c != '\0' && kCommandLetters.find(c) != std::string_view::npos;
}

bool isNumberSeparator(char c) {
  return c == ' ' || c == ',' || c == '-';
}

// The value of one number's text: an optional sign, digits, one decimal point and an optional exponent;
// reading stops at the first character that cannot continue the number. Text that does not start like a
// number, and numbers too large for the coordinate type, read as 0.
double numberValue(std::string_view text) {
  size_t start = 0;
  if (start < text.size() && text[start] == '+') ++start;
  const bool negative = start < text.size() && text[start] == '-';
  const size_t digits = start + (negative ? 1 : 0);
  if (digits >= text.size()) return 0;
  const char first = text[digits];
  if (!(first >= '0' && first <= '9') && first != '.') return 0;  // also refuses "inf" and "nan"
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data() + start, text.data() + text.size(), value, std::chars_format::general);
  (void)end;
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

// Reads one number off the front of the text.
double takeNumber(std::string_view& text) {
  const size_t from = (!text.empty() && text[0] == '-') ? 1 : 0;
  size_t k = from;
  while (k < text.size() && !isNumberSeparator(text[k])) ++k;
  if (k >= text.size()) {
    const double value = numberValue(text);
    text = {};
    return value;
  }
  const double value = numberValue(text.substr(0, k));
  text.remove_prefix(k);
  trimLeadingCharacters(text, ' ', ',');
  return value;
}

// Where the interpreted geometry goes.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void moveTo(Point p) = 0;
  virtual void lineTo(Point p) = 0;
  virtual void curveTo(Point c1, Point c2, Point end) = 0;
  virtual void quadTo(Point control, Point end) = 0;
  virtual void close() = 0;
};

enum class Kind { Move, Line, Cubic, Quad };

void interpret(std::string_view text, Sink& sink) {
  Point current;
  Point lastControl2;
  Kind last = Kind::Move;
  Point buffer[3] = {};  // kept across commands: a missing number leaves the previous value
  std::string_view arguments;
  while (!text.empty()) {
    const char command = nextSvgPathCommand(text, arguments);
    if (command == 0) return;
    const bool relative = command >= 'a' && command <= 'z';
    auto readPoints = [&](int n) {
      const int count = parseSvgNumbers(arguments, buffer, n);
      if (relative) {
        for (int i = 0; i < count; ++i) buffer[i] = buffer[i] + current;
      }
      return count;
    };
    switch (command) {
      case 'M':
      case 'm':
        readPoints(1);
        current = buffer[0];
        sink.moveTo(current);
        last = Kind::Move;
        break;
      case 'L':
      case 'l':
        readPoints(1);
        current = buffer[0];
        sink.lineTo(current);
        last = Kind::Line;
        break;
      case 'H':
      case 'h':
        parseSvgNumbers(arguments, buffer, 1);
        current.x = relative ? current.x + buffer[0].x : buffer[0].x;
        sink.lineTo(current);
        last = Kind::Line;
        break;
      case 'V':
      case 'v':
        parseSvgNumbers(arguments, buffer, 1);
        current.y = relative ? current.y + buffer[0].x : buffer[0].x;
        sink.lineTo(current);
        last = Kind::Line;
        break;
      case 'C':
      case 'c':
      case 'S':
      case 's': {
        const int count = readPoints(3);
        Point c1, c2, end;
        if (count >= 3) {
          c1 = buffer[0];
          c2 = buffer[1];
          end = buffer[2];
        } else {
          c1 = last == Kind::Cubic ? current * 2 - lastControl2 : current;
          c2 = buffer[0];
          end = buffer[1];
        }
        sink.curveTo(c1, c2, end);
        lastControl2 = c2;
        current = end;
        last = Kind::Cubic;
        break;
      }
      case 'Q':
      case 'q':
      case 'T':
      case 't': {
        const bool quad = command == 'Q' || command == 'q';
        const int count = readPoints(quad ? 2 : 1);
        if (quad && count >= 2) {
          sink.quadTo(buffer[0], buffer[1]);
          current = buffer[1];
        } else {
          sink.quadTo(current, buffer[0]);
          current = buffer[0];
        }
        last = Kind::Quad;
        break;
      }
      case 'Z':
      case 'z':
        sink.close();
        break;
      default:
        return;
    }
  }
}

// Adds to a path, each point mapped first.
class PathSink : public Sink {
 public:
  PathSink(gfx::Path& path, const gfx::AffineTransform* transform, bool closes, bool skipFirstMove)
      : path_(path), transform_(transform), closes_(closes), skipMove_(skipFirstMove) {}

  void moveTo(Point p) override {
    if (skipMove_) {
      skipMove_ = false;
      return;
    }
    path_.moveTo(map(p));
  }
  void lineTo(Point p) override { path_.lineTo(map(p)); }
  void curveTo(Point c1, Point c2, Point end) override { path_.curveTo(map(c1), map(c2), map(end)); }
  void quadTo(Point control, Point end) override { path_.quadTo(map(control), map(end)); }
  void close() override {
    if (closes_) path_.close();
  }

 private:
  Point map(Point p) const { return transform_ ? transform_->apply(p) : p; }

  gfx::Path& path_;
  const gfx::AffineTransform* transform_;
  bool closes_;
  bool skipMove_;
};

}  // namespace

void trimLeadingCharacters(std::string_view& text, char a, char b) {
  size_t k = 0;
  while (k < text.size() && (text[k] == a || text[k] == b)) ++k;
  text.remove_prefix(k);
}

char nextSvgPathCommand(std::string_view& path, std::string_view& arguments) {
  if (path.empty() || !isCommandLetter(path[0])) return 0;
  const char command = path[0];
  std::string_view rest = path.substr(1);
  size_t next = 0;
  while (next < rest.size() && !isCommandLetter(rest[next])) ++next;
  arguments = rest.substr(0, next);
  rest.remove_prefix(next);
  trimLeadingCharacters(rest, ' ', ',');
  path = rest;
  return command;
}

int parseSvgNumbers(std::string_view& arguments, Point* points, int n) {
  int read = 0;
  double first = 0;
  while (!arguments.empty() && read < 2 * n) {
    const double value = takeNumber(arguments);
    if (read == 0) first = value;
    if (read % 2 == 0)
      points[read / 2].x = value;
    else
      points[read / 2].y = value;
    ++read;
  }
  if (read == 1) {
    points[0].x = first;
    return 1;
  }
  return read / 2;
}

void drawSvgPathInContext(gfx::Context& context, const gfx::Rect& rect, std::string_view path,
                          gfx::Size viewBox) {
  if (!(viewBox.width != 0 && viewBox.height != 0 && std::isfinite(viewBox.width) &&
        std::isfinite(viewBox.height)))
    return;
  const gfx::AffineTransform place{
      rect.size.width / viewBox.width, 0, 0, rect.size.height / viewBox.height, rect.origin.x, rect.origin.y};
  gfx::Path shape;
  PathSink sink(shape, &place, /*closes=*/true, /*skipFirstMove=*/false);
  interpret(path, sink);
  if (shape.isEmpty()) return;
  // Coordinates far outside any drawable area (only hostile path data has them) make the rasteriser
  // work for minutes; such a shape is dropped.
  const gfx::Rect device = context.ctm().apply(shape.controlPointBounds());
  const double extent = std::max({std::fabs(device.minX()), std::fabs(device.maxX()),
                                  std::fabs(device.minY()), std::fabs(device.maxY())});
  if (!(extent <= kLargestDrawableCoordinate)) {
    core::log("drawSvgPathInContext: path data outside the drawable range dropped");
    return;
  }
  context.addPath(shape);
}

gfx::Path createPathFromSvg(const gfx::AffineTransform* transform, std::string_view path) {
  gfx::Path shape;
  PathSink sink(shape, transform, /*closes=*/true, /*skipFirstMove=*/false);
  interpret(path, sink);
  return shape;
}

void appendSvgToPath(gfx::Path& target, const gfx::AffineTransform* transform, std::string_view path,
                     bool connect) {
  PathSink sink(target, transform, /*closes=*/false, /*skipFirstMove=*/connect);
  interpret(path, sink);
}

}  // namespace quilt
