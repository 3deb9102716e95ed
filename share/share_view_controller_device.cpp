// The share screen's device targets: mail, the photo library, the gallery, the Wi-Fi export files and the
// preview, with their questions and answers.
#include <utility>

#include "foundation/app_values.h"
#include "foundation/file_utilities.h"
#include "foundation/image_fitting.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/service_settings.h"
#include "foundation/ui/alerts.h"
#include "foundation/working_files.h"
#include "platform/core/date_format.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/graphics/image_codecs.h"
#include "platform/media/mailer.h"
#include "platform/media/photo_album.h"
#include "platform/ui/animations.h"
#include "share/form/default_caption.h"
#include "share/share_view_controller.h"

namespace quilt {

namespace {

constexpr double kMailJpegQuality = 0.95;
constexpr const char* kMailAttachmentName = "Quiltorama.jpg";
constexpr double kPreviewSeconds = 3.0;
constexpr double kWiFiPanelHeight = 480;
constexpr double kWiFiSlideSeconds = 0.3;

// Writes the picture as JPEG (at the quality) or PNG to the path, atomically.
core::IoStatus writePicture(const std::string& path, const gfx::ImagePtr& image, bool png, double quality) {
  if (!image) return tl::unexpected(std::string("no picture"));
  auto bytes = png ? gfx::encodePNG(*image) : gfx::encodeJPEG(*image, quality);
  if (!bytes) return tl::unexpected(bytes.error());
  return core::writeFileAtomically(path, *bytes);
}

}  // namespace

std::string ShareViewController::mailAttachmentPath() {
  return core::temporaryDirectory() + "/mail/" + kMailAttachmentName;
}

std::shared_ptr<media::Mailer> ShareViewController::mailer() const {
  return mailer_ ? mailer_ : media::Mailer::shared();
}

std::shared_ptr<media::PhotoAlbum> ShareViewController::album() const {
  return album_ ? album_ : media::PhotoAlbum::shared();
}

void ShareViewController::shareDoDevice(int code) {
  auto alertDelegate = std::static_pointer_cast<ui::AlertViewDelegate>(self());
  switch (code) {
    case kShareMail: {
      const int status = reachabilityStatusForHost(serviceSetting(kReachabilityHostSetting));
      const bool online = status == kReachableViaWiFi || status == kReachableViaWWAN;
      if (online && mailer()->canSendMail()) {
        if (auto d = delegate()) sendMail(d->requestSaveImage(0, false));
      } else {
        showAlert(kShareAlertMail, localizedText("e-mail"),
                  localizedText(online ? "MAIL_CANT" : "ERROR_INTERNET_CONNECTION_CHECK_MSG"), alertDelegate,
                  std::nullopt);
      }
      break;
    }
    case kSharePhotoLibrary:
      showConfirmAlert(kShareAlertPhotoLibrary, localizedText("SAVE"), localizedText("SAVE_ASK"),
                       alertDelegate, std::nullopt, std::nullopt);
      break;
    case kShareGallery: {
      auto d = delegate();
      if (d && d->requestIsInGallery()) {
        showChoiceAlert(kShareAlertGallery, localizedText("SAVE_TO_GALLERY_TITLE"),
                        localizedText("SAVE_TO_GALLERY"), alertDelegate, localizedText("NEW_GALLERY"),
                        localizedText("OVERWRITE_GALLERY"), localizedText("NO"));
      } else if (galleryCollageCount() >= kGalleryLimit) {
        showAlert(kShareAlertGalleryFull, localizedText("TOO_MANY_GALLERY_TITLE"),
                  localizedText("TOO_MANY_GALLERY"), alertDelegate, std::nullopt);
      } else {
        showConfirmAlert(kShareAlertGallery, localizedText("SAVE_TO_GALLERY_TITLE"),
                         localizedText("SAVE_TO_GALLERY"), alertDelegate, std::nullopt, std::nullopt);
      }
      break;
    }
    case kShareWiFiExport:
      showChoiceAlert(kShareAlertWiFiExport, localizedText("WIFI_EXPORT_TITLE"), localizedText("WIFI_EXPORT"),
                      alertDelegate, localizedText("WIFI_JPG"), localizedText("WIFI_PNG"),
                      localizedText("CANCEL"));
      break;
    case kSharePrint:
      showConfirmAlert(kShareAlertPrint, localizedText("AIR_PRINT_TITLE"), localizedText("AIR_PRINT"),
                       alertDelegate, std::nullopt, std::nullopt);
      break;
    case kSharePreview:
      previewStart();
      break;
    default:
      break;
  }
}

void ShareViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  switch (alert.tag()) {
    case kShareAlertPhotoLibrary:
      if (buttonIndex != 1) return;
      setLocked(true);
      performLater([this] { saveImage(); });
      break;
    case kShareAlertGallery:
      if (buttonIndex == 1) {
        if (galleryCollageCount() >= kGalleryLimit) {
          showAlert(kShareAlertGalleryFull, localizedText("TOO_MANY_GALLERY_TITLE"),
                    localizedText("TOO_MANY_GALLERY"),
                    std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
          return;
        }
        setLocked(true);
        performLater([this] { saveToGallery(true); });
      } else if (buttonIndex == 2) {
        setLocked(true);
        performLater([this] { saveToGallery(false); });
      }
      break;
    case kShareAlertGoToGallery:
      if (buttonIndex != 1) return;
      setLocked(true);
      performLater([this] { gotoGallery(); });
      break;
    case kShareAlertWiFiExport:
      if (buttonIndex > 0) performLater([this, buttonIndex] { shareDoWIFI(buttonIndex - 1); });
      break;
    case kShareAlertPrint:
      if (buttonIndex == 1) performLater([this] { shareDoPrint(); });
      break;
    default:
      break;
  }
}

// ---- Mail ----

void ShareViewController::sendMail(const gfx::ImagePtr& image) {
  auto alertDelegate = std::static_pointer_cast<ui::AlertViewDelegate>(self());
  const std::string path = mailAttachmentPath();
  core::IoStatus written = core::createDirectories(core::temporaryDirectory() + "/mail");
  if (written) written = writePicture(path, image, false, kMailJpegQuality);
  if (!written) {
    core::log("mail: cannot write the attachment: %s", written.error().c_str());
    showAlert(kShareAlertMailFailed, localizedText("e-mail"), localizedText("MAIL_FAILED"), alertDelegate,
              std::nullopt);
    return;
  }
  media::MailMessage message{localizedText("Mail from Quiltorama"), createdWithCaption(), {path}};
  std::weak_ptr<ShareViewController> weak = self();
  mailer()->compose(message, [weak](std::optional<std::string> error) {
    auto controller = weak.lock();
    if (!controller) return;
    if (error)
      showAlert(kShareAlertMailFailed, localizedText("e-mail"), localizedText("MAIL_FAILED"),
                std::static_pointer_cast<ui::AlertViewDelegate>(controller), std::nullopt);
    else
      controller->showGuideMessage("MAIL_SAVED");
  });
}

// ---- Photo library and gallery ----

void ShareViewController::saveImage() {
  auto d = delegate();
  gfx::ImagePtr image = d ? d->requestSaveImage(1, false) : nullptr;
  std::weak_ptr<ShareViewController> weak = self();
  album()->saveImage(std::move(image), [weak](std::optional<std::string> error) {
    auto controller = weak.lock();
    if (!controller) return;
    controller->setLocked(false);
    if (error) {
      core::log("photo library: the collage was not saved: %s", error->c_str());
      showAlert(kShareAlertPhotoLibrary, localizedText("SAVE_TO_ALBUM_FAILED_TITLE"),
                localizedText("SAVE_TO_LIBRARY_FAILED"),
                std::static_pointer_cast<ui::AlertViewDelegate>(controller), std::nullopt);
      return;
    }
    playSoundEffect(SoundEffect::Mail);
    controller->showGuideMessage("SAVE_COMPLETE");
  });
}

void ShareViewController::saveToGallery(bool asNew) {
  if (auto d = delegate()) d->requestSaveToGallery(asNew);
  setLocked(false);
  playSoundEffect(SoundEffect::Mail);
  showConfirmAlert(kShareAlertGoToGallery, localizedText("SAVE_COMPLETE"),
                   localizedText("SAVE_TO_GALLERY_COMPLETE"),
                   std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt, std::nullopt);
}

void ShareViewController::gotoGallery() {
  if (auto d = delegate()) d->requestGoToGallery();
}

// ---- Wi-Fi export files ----

void ShareViewController::shareDoWIFI(int format) {
  auto d = delegate();
  if (!d) return;
  if (auto prepared = prepareDownloadDirectories(); !prepared) {
    core::log("wifi export: cannot prepare Documents/dn: %s", prepared.error().c_str());
    return;
  }
  const bool png = format == 1;
  const std::string extension = png ? ".png" : ".jpg";
  const std::string stamp = core::formatDate(core::currentDate(), "yyyyMMddHHmmss");
  const gfx::ImagePtr image = d->requestSaveImage(1, png);
  // The export pages fetch the thumbnails by these names, "Thumbnial" included.
  const std::string imagePath = documentPath("dn/Quiltorama_" + stamp + extension);
  const std::string thumb2XPath = documentPath("dn/Thumbnial2X" + extension);
  const std::string thumbPath = documentPath("dn/Thumbnial" + extension);
  const gfx::ImagePtr thumb2X = fitImageIntoBox(image, 200, 200);
  const gfx::ImagePtr thumb = fitImageIntoBox(thumb2X, 100, 100);
  for (const auto& [path, picture] :
       {std::pair{imagePath, image}, std::pair{thumb2XPath, thumb2X}, std::pair{thumbPath, thumb}}) {
    if (auto written = writePicture(path, picture, png, kMailJpegQuality); !written) {
      core::log("wifi export: cannot write %s: %s", lastPathComponentOf(path).c_str(),
                written.error().c_str());
      return;
    }
  }
  const gfx::Size pixels{image->size().width * image->scale(), image->size().height * image->scale()};
  showWiFiExportPanel({pixels, imagePath, thumbPath, thumb2XPath});
}

void ShareViewController::showWiFiExportPanel(const ExportFiles& files) {
  auto parent = parentView();
  if (!parent || exportPanel_) return;
  if (!exportPanelMaker_) {
    core::log("wifi export: no export panel to show");
    return;
  }
  const double h = parent->bounds().height();
  std::weak_ptr<ShareViewController> weak = self();
  exportPanel_ = exportPanelMaker_({0, h, kScreenWidth, kWiFiPanelHeight}, files, [weak](ui::View& panel) {
    if (auto controller = weak.lock()) controller->WIFIExportViewDone(panel);
  });
  auto panel = exportPanel_ ? exportPanel_->view() : nullptr;
  if (!panel) {
    exportPanel_.reset();
    return;
  }
  wifiBGView_ = std::make_shared<ui::View>(gfx::Rect(0, 0, kScreenWidth, h));
  wifiBGView_->setBackgroundColor(gfx::Color::white(0.5));
  parent->addSubview(wifiBGView_);
  parent->addSubview(panel);
  ui::beginAnimations("wifiExport");
  ui::setAnimationDuration(kWiFiSlideSeconds);
  ui::setAnimationCurve(ui::AnimationCurve::EaseOut);
  panel->setFrame({0, (h - kWiFiPanelHeight) / 2, kScreenWidth, kWiFiPanelHeight});
  ui::commitAnimations();
}

void ShareViewController::WIFIExportViewDone(ui::View& panel) {
  auto shown = wifiExportView();
  if (&panel != shown.get()) return;
  std::weak_ptr<ShareViewController> weak = self();
  ui::beginAnimations("wifiExportDone");
  ui::setAnimationDuration(kWiFiSlideSeconds);
  ui::setAnimationCurve(ui::AnimationCurve::EaseIn);
  ui::setAnimationDidStop([weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto controller = weak.lock()) controller->wifiViewRemove();
  });
  shown->setFrame({0, view()->bounds().height(), kScreenWidth, kWiFiPanelHeight});
  wifiBGView_->setAlpha(0);
  ui::commitAnimations();
}

void ShareViewController::wifiViewRemove() {
  if (auto panel = wifiExportView()) panel->removeFromSuperview();
  if (wifiBGView_) wifiBGView_->removeFromSuperview();
  exportPanel_.reset();
  wifiBGView_.reset();
}

// ---- Preview ----

void ShareViewController::previewStart() {
  setLocked(true);
  std::weak_ptr<ShareViewController> weak = self();
  show2ButtonsWithDelay(false, 0, [weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto controller = weak.lock()) controller->previewEnd();
  });
}

void ShareViewController::previewEnd() {
  std::weak_ptr<ShareViewController> weak = self();
  show2ButtonsWithDelay(true, kPreviewSeconds, [weak](const std::string&, bool, const ui::AnimationContext&) {
    if (auto controller = weak.lock()) controller->previewRemove();
  });
}

void ShareViewController::previewRemove() {
  setLocked(false);
}

}  // namespace quilt
