#include "tray/photo_picking_view.h"

#include <algorithm>
#include <limits>

#include "foundation/app_values.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

const std::array<SourceButton, 8> kSourceButtons = {{
    {1, "importCamera.png", "CAMERA", PhotoSourceType::Camera},
    {2, "importAlbum.png", "ALBUM", PhotoSourceType::Album},
    {kPasteButtonTag, "importPaste.png", "PASTE", std::nullopt},
    {4, "importWiFi.png", "WIFI", PhotoSourceType::WiFi},
    {kMultiShotButtonTag, "importMultiShot.png", "MULTISHOT", PhotoSourceType::MultiShot},
    {6, "importMap.png", "MAP", PhotoSourceType::Map},
    {7, "importFlickr.png", "FLICKR", PhotoSourceType::Flickr},
    {8, "importPicasa.png", "PICASA", PhotoSourceType::Picasa},
}};

namespace {

constexpr int kTitleLeft = 78;
constexpr double kListHeightLess = 117;

}  // namespace

PhotoPickingView::PhotoPickingView(const gfx::Rect& frame, bool forSinglePhoto,
                                   std::shared_ptr<const PhotoSourceRegistry> sources,
                                   std::shared_ptr<media::Pasteboard> pasteboard)
    : ui::View(frame),
      singlePhoto_(forSinglePhoto),
      sources_(std::move(sources)),
      pasteboard_(std::move(pasteboard)) {}

void PhotoPickingView::build() {
  parts_ = buildMenuFrame(*this, "TAKE_PHOTOS_FROM", kListHeightLess);
  setButtonAction(*parts_.close, this, [this](ui::Control&, const ui::Event*) { closeClicked(); });

  int row = 0;
  for (const SourceButton& entry : kSourceButtons) {
    if (entry.source && !(sources_ && sources_->has(*entry.source))) continue;
    if (entry.tag == kMultiShotButtonTag && (singlePhoto_ || !canUseCamera())) continue;
    ButtonPtr button =
        addMenuListButton(*parts_.list, row++, entry.tag, entry.imageName, entry.titleKey, kTitleLeft);
    buttonImageNameHook(button, entry.imageName);
    setButtonAction(*button, this,
                    [this](ui::Control& sender, const ui::Event*) { buttonClicked(sender.tag()); });
    buttons_.push_back(button);
  }
  parts_.list->setContentSize({parts_.list->bounds().width(), menuListContentHeight(row)});
}

std::shared_ptr<PhotoPickingView> PhotoPickingView::initWithFrameForSinglePhoto(
    const gfx::Rect& frame, bool forSinglePhoto, std::shared_ptr<const PhotoSourceRegistry> sources,
    std::shared_ptr<media::Pasteboard> pasteboard) {
  auto view =
      std::make_shared<PhotoPickingView>(frame, forSinglePhoto, std::move(sources), std::move(pasteboard));
  view->build();
  return view;
}

std::vector<int> PhotoPickingView::buttonTags() const {
  std::vector<int> tags;
  for (const auto& button : buttons_) tags.push_back(button->tag());
  return tags;
}

void PhotoPickingView::closeClicked() {
  if (auto d = delegate()) d->photoPickingViewClose();
}

void PhotoPickingView::buttonClicked(int tag) {
  if (tag == kPasteButtonTag) {
    pasteImage();
    return;
  }
  const auto entry = std::find_if(kSourceButtons.begin(), kSourceButtons.end(),
                                  [&](const SourceButton& button) { return button.tag == tag; });
  if (entry == kSourceButtons.end() || !entry->source) return;
  auto self = std::static_pointer_cast<PhotoPickingView>(sharedView());
  if ((*entry->source == PhotoSourceType::Camera || *entry->source == PhotoSourceType::MultiShot) &&
      !isCameraAvailable()) {
    showAlert(kUnavailableAlertTag, localizedText("CAMERA"), localizedText("CAMERA_UNAVAILABLE"), self,
              std::nullopt);
    return;
  }
  if (auto d = delegate()) d->photoPickingViewPickType(*entry->source);
}

void PhotoPickingView::pasteImage() {
  // One read at a time; a second tap while the owner answers changes nothing.
  if (readingPasteboard_ || !pasteboard_) return;
  readingPasteboard_ = true;
  std::weak_ptr<PhotoPickingView> weak = std::static_pointer_cast<PhotoPickingView>(sharedView());
  pasteboard_->readImage([weak](std::optional<media::PasteboardImageData> data) {
    if (auto view = weak.lock()) view->pasteArrived(std::move(data));
  });
}

void PhotoPickingView::pasteArrived(std::optional<media::PasteboardImageData> data) {
  readingPasteboard_ = false;
  gfx::ImagePtr image;
  if (data) {
    // No larger than the largest working copy the tray keeps.
    const int keep =
        albumSaveSizeLimit(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    auto decoded = gfx::decodeImageFitted(data->bytes.data(), data->bytes.size(), keep, keep);
    if (decoded && *decoded)
      image = *decoded;
    else
      core::log("Paste refused: %s", decoded ? "no picture" : decoded.error().c_str());
  }
  if (!image) {
    showAlert(kUnavailableAlertTag, localizedText("PASTE"), localizedText("PASTE_UNAVAILABLE"),
              std::static_pointer_cast<PhotoPickingView>(sharedView()), std::nullopt);
    return;
  }
  if (auto d = delegate()) d->photoPickingViewPaste(std::move(image));
}

}  // namespace quilt
