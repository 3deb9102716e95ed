#include "shell/album_panel_view.h"

#include <algorithm>

#include "foundation/localized_text.h"
#include "foundation/text_format.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/drawing_helpers.h"
#include "foundation/work_caption_names.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "shell/album_images.h"

namespace quilt {

namespace {

constexpr const char* kPanelFont = "Georgia";
constexpr double kPanelFontSize = 12;
constexpr double kRightColumnX = 140;
constexpr double kColumnGap = 6;    // between a value of the left column and the right column's label
constexpr double kValueInset = 12;  // from the panel's edge, inside its 5-point frame
constexpr double kMinimumValueSize = 10;
// The labels' grey and the buttons' titles are light enough to read at 4.5:1 on the dark panel.
const gfx::Color kLabelColour = gfx::Color{0.67, 0.67, 0.67, 1};
const gfx::Color kValueColour = gfx::Color::fromRGB255(196, 149, 57);
constexpr gfx::Rect kThumbnailBox{30, 25, 75, 75};
constexpr double kButtonWidth = 71, kButtonHeight = 47;

gfx::Color grey(int level) {
  return gfx::Color{level / 255.0, level / 255.0, level / 255.0, 1};
}

}  // namespace

AlbumPanelView::AlbumPanelView(const gfx::Rect& frame, std::string folder)
    : ui::View(frame), folder_(std::move(folder)) {}

std::shared_ptr<AlbumPanelView> AlbumPanelView::create(const gfx::Rect& frame, const std::string& folder) {
  auto panel = std::shared_ptr<AlbumPanelView>(new AlbumPanelView(frame, folder));
  panel->build();
  return panel;
}

void AlbumPanelView::build() {
  setBackgroundColor(gfx::Color::clear());

  const std::string thumbPath = folder_ + "/" + kAlbumThumbFileName;
  thumbnailView_ =
      std::make_shared<ui::ImageView>(albumFittedFrame(pngPixelSize(thumbPath), kThumbnailBox.width(),
                                                       kThumbnailBox.minX(), kThumbnailBox.minY()),
                                      loadAlbumImage(thumbPath, kAlbumThumbMaxEdge));
  addSubview(thumbnailView_);

  meta_ = readAlbumMeta(folder_);
  if (meta_) {
    rate_ = meta_->rate;
    title_ = meta_->title;
    bTutorial_ = meta_->tutorial;
  }

  // Without a meta.plist there is nothing to rate or rename: the stars are left out and the field says so.
  if (meta_ && !bTutorial_) {
    rateView_ = std::make_shared<AlbumRateView>(gfx::Rect{110, 10, 140, 44}, rate_, true);
    addSubview(rateView_);
  }

  titleField_ = std::make_shared<ui::TextField>(gfx::Rect{115, 60, 130, 30});
  titleField_->setDelegate(std::static_pointer_cast<AlbumPanelView>(shared_from_this()));
  titleField_->setBackgroundColor(gfx::Color::clear());
  titleField_->setReturnKeyType(ui::ReturnKeyType::Default);
  titleField_->setFont(gfx::Font::named(kPanelFont, kPanelFontSize));
  titleField_->setTextColor(gfx::Color{2.0 / 3, 2.0 / 3, 2.0 / 3, 1});
  titleField_->setTextAlignment(gfx::TextAlignment::Center);
  titleField_->setAdjustsFontSizeToFitWidth(true);
  // Letters smaller than this do not read on the panel: a longer title ends in an ellipsis instead.
  titleField_->setMinimumFontSize(kMinimumValueSize);
  titleField_->setPlaceholder(localizedText("ALBUM_TITLE"));
  if (bTutorial_) {
    titleField_->setText("Tutorial Sample");
    titleField_->setEnabled(false);
  } else if (!meta_) {
    titleField_->setText(localizedText("ALBUM_NO_DETAILS"));
    titleField_->setEnabled(false);
  } else {
    titleField_->setText(title_);
  }
  addSubview(titleField_);

  const gfx::Color otherTitles = grey(225);
  addActionButton(1, 15, "btGalleryRed.png", "B_REMOVE", gfx::Color::fromRGB255(255, 214, 210));
  addActionButton(2, 94, "btGallery.png", "B_EDIT", otherTitles);
  addActionButton(3, 173, "btGallery.png", "B_SHARE", otherTitles);
}

void AlbumPanelView::addActionButton(int tag, double x, const char* image, const char* titleKey,
                                     const gfx::Color& colour) {
  auto button = buttonWithTagFrame(tag, gfx::Rect{x, bounds().height() - 57, kButtonWidth, kButtonHeight});
  setButtonBackgroundImageNamed(*button, image);
  setButtonTitle(*button, localizedText(titleKey), std::string("Helvetica-Bold"), 14);
  setButtonTitleColor(*button, colour);
  setButtonTitleShadow(*button, grey(45), 0, -1);
  std::weak_ptr<AlbumPanelView> weak = std::static_pointer_cast<AlbumPanelView>(shared_from_this());
  button->addAction(ui::ControlEventTouchUpInside, [weak, tag](ui::Control&, const ui::Event*) {
    if (auto panel = weak.lock()) panel->buttonClicked(tag);
  });
  addSubview(button);
}

std::shared_ptr<ui::Button> AlbumPanelView::actionButton(Action action) const {
  for (const auto& view : subviews())
    if (view->tag() == action + 1)
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
  return nullptr;
}

void AlbumPanelView::buttonClicked(int tag) {
  // Editing or sharing leaves the gallery: a rating or title given just before is kept, not dropped.
  if (tag - 1 == kActionEdit || tag - 1 == kActionShare) saveChanges();
  if (auto delegate = delegate_.lock()) delegate->albumPanelViewDidActionClicked(*this, tag - 1);
}

bool AlbumPanelView::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

void AlbumPanelView::touchesEnded(const ui::TouchSet&, const ui::Event&) {
  tapped();
}

void AlbumPanelView::tapped() {
  if (titleField_->isEditing()) {
    titleField_->resignFirstResponder();
    return;
  }
  saveAndClose();
}

void AlbumPanelView::saveAndClose() {
  saveChanges();
  if (auto delegate = delegate_.lock()) delegate->albumPanelViewDidClose(*this);
}

void AlbumPanelView::saveChanges() {
  auto delegate = delegate_.lock();
  if (meta_ && !bTutorial_) {
    bool changed = false;
    const std::string text = titleField_->text();
    if (text != title_) {
      meta_->setTitle(text);
      title_ = text;
      changed = true;
      if (delegate) delegate->albumPanelViewDidChangeTitle(*this, text);
    }
    if (rateView_ && rateView_->rate() != rate_) {
      rate_ = rateView_->rate();
      meta_->setRate(rate_);
      changed = true;
      if (delegate) delegate->albumPanelViewDidChangeRate(*this, rate_);
    }
    if (changed) {
      if (auto written = writeAlbumMeta(folder_, *meta_); !written)
        core::log("gallery: the title and rating could not be saved: %s", written.error().c_str());
    }
  }
}

void AlbumPanelView::draw(gfx::Context& context, const gfx::Rect&) {
  gfx::Rect frame = bounds();
  frame = gfx::Rect{frame.minX() + 2.5, frame.minY() + 2.5, frame.width() - 5, frame.height() - 5};
  context.setLineWidth(5);
  context.setFillColor(grey(52));
  context.setStrokeColor(grey(96));
  context.beginPath();
  addRoundedRectPath(context, frame, 5);
  context.drawPath(gfx::DrawMode::FillStroke);
  context.setFillColor(grey(64));
  context.beginPath();
  addRoundedRectPath(context, kThumbnailBox, 5);
  context.fillPath();

  const auto font = gfx::Font::named(kPanelFont, kPanelFontSize);
  // A value stays clear of the column to its right (or of the frame): a long one is drawn smaller, down to
  // a size that still reads, and then shortened with an ellipsis.
  auto pair = [&](const char* labelKey, double x, double y, const std::optional<std::string>& value) {
    gfx::TextPaint paint;
    paint.fill = kLabelColour;
    const gfx::Size label = gfx::drawText(context, localizedText(labelKey), gfx::Point{x, y}, *font, paint);
    if (!value) return;
    paint.fill = kValueColour;
    const double end = x < kRightColumnX ? kRightColumnX - kColumnGap : bounds().width() - kValueInset;
    const double width = std::max(0.0, end - x - label.width);
    const gfx::FontPtr fitted = gfx::fontFittingWidth(*value, font, width, kMinimumValueSize);
    const double drop = font->ascender() - fitted->ascender();  // on the label's baseline
    gfx::drawText(context, *value, gfx::Rect{x + label.width, y + drop, width, fitted->lineHeight()}, *fitted,
                  gfx::LineBreakMode::TailTruncation, gfx::TextAlignment::Left, paint);
  };
  const bool known = meta_.has_value();
  std::optional<std::string> photos, quality;
  if (known && meta_->photos)
    photos = formatText(localizedText("PANEL_PHOTO_FMT"), {std::to_string(*meta_->photos)});
  if (known) quality = meta_->quality ? "On" : "Off";
  // The theme and the paper in the words the home screen and the paper menu use, not as stored.
  const auto shownName = [](const std::optional<std::string>& stored) -> std::optional<std::string> {
    if (!stored) return std::nullopt;
    return captionNameForStoredName(*stored);
  };
  pair("PANEL_THEME", 20, 125, known ? shownName(meta_->theme) : std::nullopt);
  pair("PANEL_TYPE", 20, 145, known ? shownName(meta_->type) : std::nullopt);
  pair("PANEL_PINKING", 20, 165, known ? meta_->pinking : std::nullopt);
  pair("PANEL_PHOTO", kRightColumnX, 125, photos);
  pair("PANEL_QUALITY", kRightColumnX, 145, quality);
  pair("PANEL_DATE", kRightColumnX, 165, known ? meta_->date : std::nullopt);
}

}  // namespace quilt
