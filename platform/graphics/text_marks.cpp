#include "platform/graphics/text_marks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace gfx {

namespace {

std::atomic<bool> marking{false};
std::atomic<bool> anyImageMarked{false};

struct Collected {
  cairo_surface_t* surface;
  TextMarks marks;
};

// This thread's collected surfaces, the newest last.
thread_local std::vector<Collected> collected;

// Images are shared between threads: their marks are kept under a lock.
std::mutex imageMarksLock;
std::unordered_map<const Image*, TextMarksPtr> imageMarks;

TextMarks* marksFor(cairo_t* cr) {
  if (collected.empty()) return nullptr;
  cairo_surface_t* target = cairo_get_target(cr);
  for (auto it = collected.rbegin(); it != collected.rend(); ++it)
    if (it->surface == target) return &it->marks;
  return nullptr;
}

// The pixel rectangle covering a rectangle of user space.
Rect toDevice(cairo_t* cr, const Rect& r) {
  double xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()}, ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
  for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
  const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
  const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Where cr can draw, in pixels: its clip, inside its surface when the surface has a size.
Rect visibleArea(cairo_t* cr) {
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  Rect area = toDevice(cr, {x0, y0, x1 - x0, y1 - y0});
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    const Rect surface(0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    area = area.intersection(surface);
  }
  return area;
}

// Half a pixel of antialiasing is no cut.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - 0.5 && inner.minY() >= outer.minY() - 0.5 &&
         inner.maxX() <= outer.maxX() + 0.5 && inner.maxY() <= outer.maxY() + 0.5;
}

void add(TextMarks& marks, cairo_t* cr, TextMark mark, bool cutBefore) {
  const Rect visible = visibleArea(cr);
  mark.cut = cutBefore || !inside(mark.ink, visible);
  mark.ink = mark.ink.intersection(visible);
  if (mark.ink.isNull() || mark.ink.isEmpty()) return;
  // The same line drawn again a little apart is the line over its own shadow or embossing: only the line
  // on top is read.
  const double near = std::max(2.0, mark.ink.height() / 4);
  std::erase_if(marks, [&](const TextMark& under) {
    return under.text == mark.text && under.size == mark.size &&
           std::fabs(under.ink.minX() - mark.ink.minX()) <= near &&
           std::fabs(under.ink.minY() - mark.ink.minY()) <= near;
  });
  marks.push_back(std::move(mark));
}

}  // namespace

void setTextMarking(bool on) {
  marking = on;
}

bool textMarking() {
  return marking;
}

void startTextMarks(cairo_surface_t* surface) {
  if (marking && surface) collected.push_back({surface, {}});
}

TextMarksPtr textMarksSoFar(cairo_surface_t* surface) {
  for (auto it = collected.rbegin(); it != collected.rend(); ++it)
    if (it->surface == surface) return std::make_shared<const TextMarks>(it->marks);
  return nullptr;
}

TextMarksPtr finishTextMarks(cairo_surface_t* surface) {
  auto it = std::find_if(collected.rbegin(), collected.rend(),
                         [&](const Collected& c) { return c.surface == surface; });
  if (it == collected.rend()) return nullptr;
  auto marks = std::make_shared<const TextMarks>(std::move(it->marks));
  collected.erase(std::next(it).base());
  return marks;
}

void attachTextMarks(const Image& image, TextMarksPtr marks) {
  if (!marks) return;
  std::lock_guard lock(imageMarksLock);
  anyImageMarked = true;
  imageMarks[&image] = std::move(marks);
}

TextMarksPtr textMarksOf(const Image& image) {
  if (!anyImageMarked) return nullptr;
  std::lock_guard lock(imageMarksLock);
  auto it = imageMarks.find(&image);
  return it == imageMarks.end() ? nullptr : it->second;
}

void forgetTextMarks(const Image* image) {
  if (!anyImageMarked) return;
  std::lock_guard lock(imageMarksLock);
  imageMarks.erase(image);
}

void noteTextLine(cairo_t* cr, const Rect& ink, double size, bool bold, bool outlined, const Color& color,
                  std::string text, bool linesLeftOut) {
  TextMarks* marks = marksFor(cr);
  if (!marks || ink.isEmpty()) return;
  add(*marks, cr, {toDevice(cr, ink), false, size, bold, outlined, color, std::move(text)}, linesLeftOut);
}

void noteImageText(cairo_t* cr, const TextMarksPtr& image, int pixelWidth, int pixelHeight,
                   const Rect& rect) {
  TextMarks* marks = image && pixelWidth > 0 && pixelHeight > 0 ? marksFor(cr) : nullptr;
  if (!marks) return;
  const double sx = rect.width() / pixelWidth, sy = rect.height() / pixelHeight;
  for (const TextMark& m : *image) {
    TextMark moved = m;
    moved.ink = toDevice(cr, {rect.minX() + m.ink.minX() * sx, rect.minY() + m.ink.minY() * sy,
                              m.ink.width() * sx, m.ink.height() * sy});
    add(*marks, cr, std::move(moved), m.cut);
  }
}

void hideTextUnder(cairo_t* cr, const Rect& rect) {
  TextMarks* marks = marksFor(cr);
  if (!marks || marks->empty()) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0 || m.yx != 0) return;  // a turned cover: leave the marks to the pixel check
  const Rect cover = toDevice(cr, rect).intersection(visibleArea(cr));
  std::erase_if(*marks, [&](const TextMark& mark) { return inside(mark.ink, cover); });
}

}  // namespace gfx
