// One item placed on a collage page: the text box (type 0), a speech balloon (1-13) or a sticker
// (14-105).
//
// An item knows its type, tail, edge and shadow styles, its body rectangle on the page, the end of its
// tail, colours, text and font, and its rotation. It keeps its body outline (in the unit square) and its
// tail (in points about the body's centre) as paths, rebuilt when the type or the tail changes. While the
// page is shown in the editor the item holds its on-canvas view and forwards moves, turns and selection
// states to it, and draws itself into that view or straight into a page drawing. Items belong to their
// page's item list and are archived with it. Main thread only, except the palette icons
// (imageOfTypeSizeRetinaOutlined), which any thread may make.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/change_stamp.h"
#include "foundation/enum_names.h"
#include "model/balloon/balloon_item_view.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"
#include "platform/graphics/text.h"

namespace quilt {

class Balloon : public core::Archivable,
                public ItemViewDelegate,
                public std::enable_shared_from_this<Balloon> {
 public:
  // The reference area (150 x 150) that outline widths are measured against.
  static constexpr double kArea = 22500;

  // A new item of `type` (a value outside the enumeration is a programming error, std::out_of_range): the
  // type's default tail and edge, shadow "Grow" (or "Copy" for an outlined sticker), no text shadow, edge
  // shown only for "Whisper", tail end (-40, 60) or (-40, 90) for a type taller than wide, the font of the
  // "LastUsedFontName" setting at size 12, centred text filling its whole area. `outlined` holds for
  // stickers only. Colours, alpha, body rectangle and text are left for the creator to set.
  Balloon(BalloonBodyType type, bool outlined);
  static std::shared_ptr<Balloon> create(BalloonBodyType type, bool outlined);
  ~Balloon() override;
  Balloon(const Balloon&) = delete;
  Balloon& operator=(const Balloon&) = delete;
  // An independent copy of every field, without the item view.
  std::shared_ptr<Balloon> copyWithoutView() const;

  // Another type: the body keeps its origin and takes the new type's proportions inside a square as large
  // as its longer side; tail and edge take the type's defaults; outlined holds for stickers only. Answers
  // false (changing nothing) for a value outside the enumeration; nothing changes either when both equal
  // the current values.
  bool changeTypeOutlined(BalloonBodyType type, bool outlined);
  // Height of the type's outline at `width`, truncated.
  static int getHeightForWidth(int width, BalloonBodyType type);
  double sizeRatioForWidth() const;   // view-box width / height of this item's type
  double sizeRatioForHeight() const;  // view-box height / width

  bool isSticker() const { return bodyType_ >= BalloonBodyType::Question; }
  bool isBalloon() const { return bodyType_ < BalloonBodyType::Question; }
  bool canRotate() const { return isSticker() || bodyType_ == BalloonBodyType::Text; }
  bool canWritable() const { return isBalloon(); }
  bool needEmptyDisplay() const { return canWritable(); }
  double area() const { return kArea; }

  // ---- Geometry (page coordinates) ----

  // Stores the body frame; the item view moves and redraws.
  void setBodyRect(const gfx::Rect& rect);
  // Stores the body frame; the item view moves (its content moves with it, so no redraw).
  void move(const gfx::Rect& rect);
  // Stores the rotation; the item view turns.
  void rotate(double angle);
  // Stores the tail end and rebuilds the tail; the item view moves and redraws.
  void setTailOffset(gfx::Point offset);
  // Rebuilds the body outline from the type's shape, scaled into the unit square.
  void updatePath();
  // Rebuilds the tail from the body's centre to the tail end for the tail type (none for "None").
  void updateTail();
  // Lays the text out again: finds the largest font size at which the text fits the share
  // (textSizeRatio) of the type's text area, then centres the text vertically in the whole area. Without
  // a text or without a body rectangle, the text and the font are cleared.
  void updateText();

  // ---- Drawing ----

  // Draws the whole item into `rect`, the body rectangle in the context's coordinates: body, tail, edge
  // and body shadow composited as one layer at the item's alpha, then the text. `withRotate` turns the
  // item by its angle about the rect's centre (the page drawing asks for it; the item view is turned
  // itself). `forExport` scales shadows by the context's horizontal scale (shadows are measured in the
  // context's base space) and leaves out the empty-text hint.
  void drawInRectContextWithRotateForExport(const gfx::Rect& rect, gfx::Context& context, bool withRotate,
                                            bool forExport) const;
  // Only the text, or the hint that asks for one on a balloon without text (not in an export).
  void drawTextInRectContextWithRotateForExport(const gfx::Rect& rect, gfx::Context& context, bool withRotate,
                                                bool forExport) const;
  // Width of the body and tail outline drawn into `rect`: 2, or for an outlined sticker a width that
  // follows the drawn area (4 at 150 x 150), kept between 1 and 6.
  double outlineLineWidthForRect(const gfx::Rect& rect) const;
  // Sets the context's shadow for the body, with offsets and blur multiplied by `scale`.
  void addBodyShadowWithScale(gfx::Context& context, double scale) const;
  // Sets the context's shadow for the text and answers how the glyphs are drawn: the "Outline" text
  // shadow strokes them instead of casting a shadow.
  gfx::TextDrawingMode addTextShadowWithScale(gfx::Context& context, double scale) const;
  // The type's text area scaled to the body rectangle, relative to its origin; with `scale`, shrunk
  // about its centre to textSizeRatio of its width and height.
  gfx::Rect calcRectForTextWithScale(bool scale) const;
  // The largest font size (found to within 0.1 point, starting from `startSize`) at which the text,
  // wrapped to the rect's width, is no taller than the rect; in the modes that wrap at words, also no
  // word split between lines unless even kMinimumFontSize splits one. The answer stays between
  // kMinimumFontSize (when even that does not fit) and kMaximumFontSize.
  static constexpr double kMinimumFontSize = 1;
  static constexpr double kMaximumFontSize = 500;
  // The share of the text area the text may fill, as the editor steps it.
  static constexpr double kMinimumTextSizeRatio = 0.3;
  static constexpr double kMaximumTextSizeRatio = 1.1;
  // What a new item starts with.
  static constexpr double kNewItemFontSize = 12;
  static constexpr double kNewItemTextSizeRatio = 1.0;
  static double fitFontSizeToRect(const std::string& text, const gfx::Rect& rect, const std::string& fontName,
                                  double startSize, gfx::LineBreakMode lineBreakMode);
  // The palette icon of an item type: the type's shape in white on a grey rounded square of `size`
  // (pixels doubled when `retina`), stroked when `outlined`. Draws only into its own bitmap, so any
  // thread may call it. Null for a value outside the enumeration.
  static gfx::ImagePtr imageOfTypeSizeRetinaOutlined(BalloonBodyType type, gfx::Size size, bool retina,
                                                     bool outlined);

  // Scales the item for a page that moved to a canvas of another size: body rectangle, tail end, text
  // rectangle and font size follow the factors (the font by the smaller one, within kMinimumFontSize to
  // kMaximumFontSize), and the tail is rebuilt. Answers false (and changes nothing) unless both scales
  // are positive finite numbers and the scaled geometry stays finite.
  bool rescaleBy(double sx, double sy);

  // ---- The item view ----

  // The item view draws the item unturned: the view carries the rotation.
  void requestDrawInRectContext(const gfx::Rect& rect, gfx::Context& context) override;

  // Replaces any previous view with a new one from the canvas, placed at the body frame, tail and angle.
  void makeItemViewInCanvas(ItemCanvas& canvas, const gfx::Rect& pageRect);
  // Takes the view off the canvas and lets it go.
  void removeItemView();
  const std::shared_ptr<ItemView>& itemView() const { return itemView_; }
  void select();
  void unselect();
  void defocus();
  void setNeedsDisplay();

  // ---- Fields (plain setters store only; they rebuild nothing) ----

  // Changes with every change of what the item archives.
  uint64_t changeStamp() const { return stamp_.value(); }

  BalloonBodyType bodyType() const { return bodyType_; }
  void setBodyType(BalloonBodyType type) {
    bodyType_ = type;
    stamp_.touch();
  }
  BalloonTailType tailType() const { return tailType_; }
  void setTailType(BalloonTailType type) {
    tailType_ = type;
    stamp_.touch();
  }
  BalloonEdgeType edgeType() const { return edgeType_; }
  void setEdgeType(BalloonEdgeType type) {
    edgeType_ = type;
    stamp_.touch();
  }
  ShadowType shadowType() const { return shadowType_; }
  void setShadowType(ShadowType type) {
    shadowType_ = type;
    stamp_.touch();
  }
  TextShadowType textShadowType() const { return textShadowType_; }
  void setTextShadowType(TextShadowType type) {
    textShadowType_ = type;
    stamp_.touch();
  }
  // The body outline in the unit square; empty for the text box.
  const gfx::Path& pathRef() const { return pathRef_; }
  // The tail about the body's centre; empty when there is no tail.
  const gfx::Path& tailRef() const { return tailRef_; }
  const gfx::AffineTransform& transform() const { return transform_; }
  void setTransform(const gfx::AffineTransform& transform) {
    transform_ = transform;
    stamp_.touch();
  }
  const gfx::Rect& bodyRect() const { return bodyRect_; }
  gfx::Point tailOffset() const { return tailOffset_; }
  bool edgeVisible() const { return edgeVisible_; }
  void setEdgeVisible(bool visible) {
    edgeVisible_ = visible;
    stamp_.touch();
  }
  bool outlined() const { return outlined_; }
  void setOutlined(bool outlined) {
    outlined_ = outlined;
    stamp_.touch();
  }
  const std::optional<gfx::Color>& bodyColor() const { return bodyColor_; }
  void setBodyColor(std::optional<gfx::Color> color) {
    bodyColor_ = color;
    stamp_.touch();
  }
  const std::optional<gfx::Color>& edgeColor() const { return edgeColor_; }
  void setEdgeColor(std::optional<gfx::Color> color) {
    edgeColor_ = color;
    stamp_.touch();
  }
  const std::optional<gfx::Color>& textColor() const { return textColor_; }
  void setTextColor(std::optional<gfx::Color> color) {
    textColor_ = color;
    stamp_.touch();
  }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) {
    alpha_ = alpha;
    stamp_.touch();
  }
  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text) {
    text_ = std::move(text);
    stamp_.touch();
  }
  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string name) {
    fontName_ = std::move(name);
    stamp_.touch();
  }
  double fontSize() const { return fontSize_; }
  void setFontSize(double size) {
    fontSize_ = size;
    stamp_.touch();
  }
  // 0 left, 1 centre, 2 right.
  int align() const { return align_; }
  void setAlign(int align) {
    align_ = align;
    stamp_.touch();
  }
  double textSizeRatio() const { return textSizeRatio_; }
  void setTextSizeRatio(double ratio) {
    textSizeRatio_ = ratio;
    stamp_.touch();
  }
  const gfx::FontPtr& font() const { return font_; }
  void setFont(gfx::FontPtr font) { font_ = std::move(font); }
  // Where the text goes, relative to the body's origin.
  const gfx::Rect& textRect() const { return textRect_; }
  void setTextRect(const gfx::Rect& rect) {
    textRect_ = rect;
    stamp_.touch();
  }
  double angle() const { return angle_; }

  // ---- Archive ----

  // Keys "balloonBodyType", "balloonTailType", "balloonEdgeType", "balloonShadowType",
  // "balloonTextShadowType" (by name), "transform", "edgeVisible", "outlined", "bodyColor", "textColor",
  // "edgeColor", "alpha", "angle", "bodyRect", "tailOffset", "textRect", "text", "fontName", "fontSize",
  // "textAlign", "textSizeRatio", and "balloonBodyTypeNumber".
  //
  // Two types share the name "Idea" (balloon 10 and sticker 56), so the name alone reads back as the
  // balloon. "balloonBodyTypeNumber" carries the type's number beside the name: a reader takes it when it
  // names the same name as "balloonBodyType", and the name alone otherwise, so archives without the
  // number read as before and readers that do not know the key lose nothing else.
  //
  // Reading: "outlined" absent reads as not outlined, "textColor" absent as the edge colour,
  // "balloonTextShadowType" absent as none. A type name that is in no table reads as a value in range:
  // body type as the text box, tail and shadows as none, edge as a solid line; a text alignment outside
  // 0-2 as centred; a font size or text size ratio outside its range as the nearest end of it, and an
  // absent one as a new item's. The font is made from the archived name and size; the text is not laid
  // out again.
  std::string archiveClassName() const override { return "Balloon"; }
  void encode(core::KeyedArchiver& archiver) const override;
  static core::ArchiveResult<std::shared_ptr<Balloon>> decode(const core::KeyedUnarchiver& unarchiver);

 private:
  struct EmptyTag {};
  explicit Balloon(EmptyTag) {}
  void copyFieldsFrom(const Balloon& other);
  // The item view, when there is one, takes the body frame and tail end (and draws again when `redraw`),
  // or the angle.
  void moveItemView(bool redraw);
  void rotateItemView();

  BalloonBodyType bodyType_ = BalloonBodyType::Text;
  BalloonTailType tailType_ = BalloonTailType::None;
  BalloonEdgeType edgeType_ = BalloonEdgeType::None;
  ShadowType shadowType_ = ShadowType::None;
  TextShadowType textShadowType_ = TextShadowType::None;
  gfx::Path pathRef_;
  gfx::Path tailRef_;
  gfx::AffineTransform transform_;
  gfx::Rect bodyRect_;
  gfx::Point tailOffset_;
  bool edgeVisible_ = false;
  bool outlined_ = false;
  std::optional<gfx::Color> bodyColor_;
  std::optional<gfx::Color> edgeColor_;
  std::optional<gfx::Color> textColor_;
  double alpha_ = 0;
  std::optional<std::string> text_;
  std::string fontName_;
  double fontSize_ = 0;
  int align_ = 0;
  double textSizeRatio_ = 0;
  gfx::FontPtr font_;
  gfx::Rect textRect_;
  double angle_ = 0;
  std::shared_ptr<ItemView> itemView_;
  ChangeStamp stamp_;  // of the archived values
};

}  // namespace quilt
