/*
 * Holds a page's layout state: its template, one Section per template cell, the added items, the
 * frame style and the background pattern. Pages are built from a template or copied from another
 * page. Setters touch the page's own stamp and mark the affected drawing state dirty; changeStamp
 * folds that stamp with the template's, each cell's and each item's, so a caller can tell whether
 * anything changed. The page also swaps and shuffles cell contents, draws random styles and fits
 * itself into a view's bounds.
 */
#include "model/page.h"

#include <cmath>
#include <stdexcept>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/geometry_utilities.h"
#include "model/frame_pattern_preparation.h"
#include "model/page_pattern.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace quilt {

namespace {

constexpr double kCanvasWidth = 320;
constexpr double kCanvasHeight = 393;
constexpr double kTallCanvasHeight = 481;
// From this many photos on a new page has the thinner outer frame.
constexpr int kManyPhotos = 11;

// Rejects a negative index before the cast, so -1 cannot wrap to a huge size_t that passes the
// bound.
bool validIndex(int index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

gfx::Size deviceCanvasSize() {
  // Tall phones get the taller height; the width is the same on every device.
  return {kCanvasWidth, isTallPhone() ? kTallCanvasHeight : kCanvasHeight};
}

std::shared_ptr<Page> Page::initWithTemplate(std::shared_ptr<QMTemplate> tmpl, PhotoType photoType,
                                             gfx::Size canvas) {
  // Throws rather than build a page with no cells to lay out.
  if (!tmpl) throw std::invalid_argument("Page: a page needs a template");
  auto page = std::shared_ptr<Page>(new Page());
  page->photoType_ = photoType;
  page->bgColor_ = archivedObjectDefault("BackgroundColor").value_or(gfx::Color::fromRGB255(218, 218, 218));
  page->frameColor_ = archivedObjectDefault("FrameBorderColor").value_or(gfx::Color::white());
  page->canvasSize_ = canvas;
  // Pages with 11 or more photos get an outer frame of 2 instead of 4; the 11 comes from
  // kManyPhotos.
  page->outFrameThickness_ = tmpl->numPhoto() < kManyPhotos ? 4.0 : 2.0;
  page->inFrameThickness_ = 1.0;
  page->bottomFrameThickness_ = 0;
  // max(..., 0) keeps a negative photo count from wrapping into a huge reserve; the loop then adds
  // no cells.
  page->sections_.reserve(static_cast<size_t>(std::max(tmpl->numPhoto(), 0)));
  for (int i = 0; i < tmpl->numPhoto(); ++i) page->sections_.push_back(Section::section());
  page->tmpl_ = std::move(tmpl);
  return page;
}

// Shared pointers such as root_ and the pattern fields are copied as they are, so both pages point
// at the same objects; patternRef_ is not taken from the source. Cells and items are copied one by
// one.
std::shared_ptr<Page> Page::pageWithPage(const Page& source, gfx::Size canvas) {
  auto page = std::shared_ptr<Page>(new Page());
  page->canvasSize_ = canvas;
  page->root_ = source.root_;
  page->photoType_ = source.photoType_;
  page->framePinking_ = source.framePinking_;
  page->frameCorner_ = source.frameCorner_;
  page->frameShadow_ = source.frameShadow_;
  page->frameColor_ = source.frameColor_;
  page->bgColor_ = source.bgColor_;
  page->outFrameThickness_ = source.outFrameThickness_;
  page->inFrameThickness_ = source.inFrameThickness_;
  page->bottomFrameThickness_ = source.bottomFrameThickness_;
  page->patternImage_ = source.patternImage_;
  page->patternName_ = source.patternName_;
  page->patternPreparation_ = source.patternPreparation_;
  // The copy gets its own template: a handle drag on it must not reshape the original's cells.
  if (source.tmpl_) page->tmpl_ = std::make_shared<QMTemplate>(*source.tmpl_);
  // A source with more sections than template cells has the extra ones dropped.
  const size_t cells = page->tmpl_ ? static_cast<size_t>(std::max(page->tmpl_->numPhoto(), 0)) : 0;
  for (size_t i = 0; i < cells && i < source.sections_.size(); ++i)
    page->sections_.push_back(Section::sectionWithSection(*source.sections_[i]));
  // One cell per template cell, even when the source was given fewer.
  while (page->sections_.size() < cells) page->sections_.push_back(Section::section());
  page->items_.reserve(source.items_.size());
  // Items are copied without their views; makeReadyForItem builds views for a canvas later.
  for (const auto& item : source.items_) page->items_.push_back(item->copyWithoutView());
  return page;
}

uint64_t Page::changeStamp() const {
  uint64_t stamp = stamp_.value();
  // Each part's address is mixed in with its stamp, so swapping in a different part whose stamp
  // happens to match still changes the result; a null part folds address 0 and stamp 0.
  auto fold = [&stamp](const void* part, uint64_t changed) {
    stamp = ChangeStamp::mix(ChangeStamp::mix(stamp, reinterpret_cast<uintptr_t>(part)), changed);
  };
  fold(tmpl_.get(), tmpl_ ? tmpl_->changeStamp() : 0);
  for (const auto& cell : sections_) fold(cell.get(), cell ? cell->changeStamp() : 0);
  // The item list is handed out for changes: a removed or added item changes the list of parts folded.
  for (const auto& item : items_) fold(item.get(), item ? item->changeStamp() : 0);
  return stamp;
}

void Page::setFramePinking(FramePinking style) {
  stamp_.touch();
  // A value outside the enum's members falls back to None. Pinking changes the outline, so both
  // pinking and frame are marked dirty.
  framePinking_ = isEnumValue(style) ? style : FramePinking::None;
  setDirtyPath();
}

void Page::setFrameCorner(FrameCorner style) {
  stamp_.touch();
  frameCorner_ = style;
  setDirtyFrame();
}

void Page::setInFrameThickness(double thickness) {
  stamp_.touch();
  inFrameThickness_ = thickness;
  setDirtyFrame();
}

void Page::setOutFrameThickness(double thickness) {
  stamp_.touch();
  outFrameThickness_ = thickness;
  setDirtyFrame();
}

void Page::setBottomFrameThickness(double thickness) {
  stamp_.touch();
  bottomFrameThickness_ = thickness;
  setDirtyFrame();
}

bool Page::setPattern(const std::optional<std::string>& name) {
  stamp_.touch();
  // All four pattern fields are cleared first, so an empty name removes the pattern and returns
  // true, and a failed load leaves the page with no pattern and returns false.
  patternImage_.reset();
  patternName_.reset();
  patternPreparation_.reset();
  patternRef_.reset();
  if (!name) return true;
  // The tile is loaded here, on the calling thread.
  gfx::ImagePtr image = loadFramePatternTile(*name);
  if (!image) {
    core::log("Page: pattern %s could not be loaded", name->c_str());
    return false;
  }
  patternImage_ = std::move(image);
  patternName_ = name;
  return true;
}

void Page::setPatternPreparation(std::shared_ptr<FramePatternPreparation> preparation) {
  // A null preparation is ignored without touching the stamp.
  if (!preparation) return;
  stamp_.touch();
  patternImage_.reset();
  // The name is saved at once, before the prepared pattern is in.
  patternName_ = preparation->name();
  patternPreparation_ = std::move(preparation);
  // patternRef_, the pattern drawn last, stays on screen until the new one is in.
}

void Page::setDirtyPath() {
  setDirtyPinking();
  setDirtyFrame();
}

void Page::setDirtyTexture() {
  for (auto& section : sections_) section->setTex2D(nullptr);
}

void Page::setDirtyFXImage() {
  for (auto& section : sections_) section->setFxImage(nullptr);
}

bool Page::moveHandleAtIndexWithDelta(int index, gfx::Size delta) {
  const bool moved = tmpl_ && tmpl_->moveHandleAtIndexWithDelta(index, delta);
  // The frame is marked dirty even when no handle moved or there is no template.
  setDirtyFrame();
  return moved;
}

void Page::resetTransform() {
  for (auto& section : sections_) section->resetTransform();
}

bool Page::changeSectionFromTo(int a, int b) {
  // The stamp is touched before the index check, so a call that returns false still counts as a
  // change.
  stamp_.touch();
  if (!validIndex(a, sections_.size()) || !validIndex(b, sections_.size())) return false;
  Section& from = *sections_[static_cast<size_t>(a)];
  Section& to = *sections_[static_cast<size_t>(b)];
  // Reads `from`'s value, gives it `to`'s, then gives `to` the saved value; with a == b every swap
  // leaves the cell as it was.
  auto swapField = [&](auto get, auto set) {
    auto value = (from.*get)();
    (from.*set)((to.*get)());
    (to.*set)(value);
  };
  swapField(&Section::imageIndex, &Section::setImageIndex);
  swapField(&Section::image, &Section::setImage);
  swapField(&Section::fxImage, &Section::setFxImage);
  swapField(&Section::tex2D, &Section::setTex2D);
  swapField(&Section::transform, &Section::setTransform);
  swapField(&Section::effect, &Section::setEffect);
  swapField(&Section::subEffect, &Section::setSubEffect);
  swapField(&Section::hFlip, &Section::setHFlip);
  swapField(&Section::vFlip, &Section::setVFlip);
  // Only the translation is cleared: each photo keeps its scale, rotation and flips but is
  // recentred in its new cell.
  for (Section* s : {&from, &to}) {
    gfx::AffineTransform t = s->transform();
    t.tx = 0;
    t.ty = 0;
    s->setTransform(t);
  }
  return true;
}

void Page::shuffleSections() {
  // Each cell takes the content of a cell before it, so every cell ends up with another's.
  for (size_t i = sections_.size(); i-- > 1;) {
    const auto j = static_cast<size_t>(core::randomInt(static_cast<int64_t>(i)));
    std::swap(sections_[i], sections_[j]);
  }
  // The cells' outlines belong to their places on the page, so they are laid out again.
  setDirtyFrame();
}

void Page::randomWithOption(int options) {
  stamp_.touch();
  // Each option bit acts on its own, so any combination of shuffle, pinking and pattern can be
  // asked for at once.
  if (options & kRandomShuffle) shuffleSections();
  if (options & kRandomPinking) {
    constexpr auto styles = allEnumValues<FramePinking>();
    FramePinking style;
    // Draws again until the style differs from the current one, so a random pinking always changes
    // the look.
    do {
      style = styles[static_cast<size_t>(core::randomInt(static_cast<int64_t>(styles.size())))];
    } while (style == framePinking_);
    setFramePinking(style);
  }
  if (options & kRandomPattern) {
    // The pattern's index is a random 32-bit value reduced modulo the number of patterns; whether
    // setPattern's load succeeded is not checked here.
    const int index = static_cast<int>(core::randomUInt32() % static_cast<uint32_t>(extremePatternCount()));
    setPattern(extremePatternName(index));
  }
}

int Page::getEffectiveImageCount() const {
  int count = 0;
  for (const auto& section : sections_)
    if (section->image() && section->hideType() == HideType::Shown) ++count;
  return count;
}

gfx::Point Page::advanceItemPosition() {
  // Each coordinate moves on by 10 and wraps to 10 past 100: 90 becomes 100, then 110 exceeds 100
  // and it becomes 10.
  auto step = [](double v) { return v + 10 > 100 ? 10 : v + 10; };
  posItemNew_ = {step(posItemNew_.x), step(posItemNew_.y)};
  return posItemNew_;
}

void Page::makeReadyForItem(ItemCanvas& canvas, const gfx::Rect& pageRect) {
  for (auto& item : items_) item->makeItemViewInCanvas(canvas, pageRect);
}

gfx::Rect Page::calcPageRectWithInset(const gfx::Rect& bounds, const gfx::EdgeInsets& insets) const {
  const gfx::Rect box(bounds.origin.x + insets.left, bounds.origin.y + insets.top,
                      bounds.size.width - insets.left - insets.right,
                      bounds.size.height - insets.top - insets.bottom);
  const double ratio = tmpl_ ? tmpl_->paperRatio() : 0;
  // The page takes the box's full width and the template's height-to-width ratio, rounded down: a
  // 300-wide box with ratio 1.2 gives 300 by 360.
  gfx::Rect page(0, 0, box.size.width, std::floor(box.size.width * ratio));
  // With no template, a zero ratio or an empty box, it returns an empty rect at the box origin;
  // the negated test also catches NaN sizes.
  if (!(page.size.width > 0 && page.size.height > 0 && box.size.height > 0)) return gfx::Rect(box.origin, {});
  fitSizeIntoRect(page, box);
  // The fitted rect is then rounded inward.
  return roundRectInward(page);
}

}  // namespace quilt
