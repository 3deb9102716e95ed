// The share screen's hand-overs to other applications and printing: a sheet of applications (or printers)
// to choose from, then the file or the print job.
#include <utility>

#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"
#include "platform/media/open_with.h"
#include "platform/media/printing.h"
#include "share/share_view_controller.h"

namespace quilt {

namespace {

constexpr const char* kJobName = "Quiltorama";

}  // namespace

std::shared_ptr<media::OpenWithService> ShareViewController::openWith() const {
  return openWith_ ? openWith_ : media::OpenWithService::shared();
}

std::shared_ptr<media::PrintService> ShareViewController::printer() const {
  return printer_ ? printer_ : media::PrintService::shared();
}

void ShareViewController::shareInstagram() {
  handOver(kShareInstagram, instagramFilePath(), localizedText("CANT_INSTAGRAM_TITLE"), "CANT_INSTAGRAM");
}

void ShareViewController::shareOtherApps() {
  handOver(kShareOtherApps, otherAppsFilePath(), "", "CANT_OPEN_OTHER_APPS");
}

void ShareViewController::handOver(int code, const std::string& path, const std::string& failureTitle,
                                   const std::string& failureMessageKey) {
  auto d = delegate();
  if (!d) return;
  (void)removeFileAtPath(path);
  const gfx::ImagePtr image = d->requestShareImage(code);
  core::IoStatus written = tl::unexpected(std::string("no picture"));
  if (image) {
    if (auto bytes = gfx::encodeJPEG(*image, 1.0))
      written = core::writeFileAtomically(path, *bytes);
    else
      written = tl::unexpected(bytes.error());
  }
  const auto applications = written ? openWith()->applicationsForTypes({"image/jpeg", "image/png"})
                                    : std::vector<media::Application>{};
  if (!written)
    core::log("open in: cannot write %s: %s", lastPathComponentOf(path).c_str(), written.error().c_str());
  if (applications.empty()) {
    showAlert(kShareAlertPhotoLibrary, failureTitle, localizedText(failureMessageKey),
              std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
    return;
  }
  PendingChoice pending;
  std::vector<std::string> names;
  for (const auto& app : applications) {
    names.push_back(app.name);
    pending.ids.push_back(app.id);
  }
  pending.path = path;
  pending.failureTitle = failureTitle;
  pending.failureMessageKey = failureMessageKey;
  pending.sheet =
      std::make_shared<ui::ActionSheet>("", std::static_pointer_cast<ui::ActionSheetDelegate>(self()),
                                        localizedText("CANCEL"), std::nullopt, std::move(names));
  choice_ = std::move(pending);
  choice_->sheet->showInView(view());
}

// ---- Printing ----

void ShareViewController::shareDoPrint() {
  auto d = delegate();
  const auto printers = printer()->printerNames();
  if (!d || printers.empty()) {
    core::log("Cannot Print");
    // The phone's print dialog says so itself; here nothing else would tell the user.
    if (d) showPrintFailure("PRINT_NO_PRINTER");
    return;
  }
  core::log("Can Print");
  printImage_ = d->requestSaveImage(1, false);
  if (printers.size() == 1) return printOn(printers.front());
  PendingChoice pending;
  pending.ids = printers;
  pending.sheet = std::make_shared<ui::ActionSheet>(localizedText("AIR_PRINT_TITLE"),
                                                    std::static_pointer_cast<ui::ActionSheetDelegate>(self()),
                                                    localizedText("CANCEL"), std::nullopt, printers);
  choice_ = std::move(pending);
  choice_->sheet->showInView(view());
}

void ShareViewController::printOn(const std::string& printerName) {
  gfx::ImagePtr image = std::move(printImage_);
  printImage_.reset();
  std::weak_ptr<ShareViewController> weak = self();
  printer()->printImage(
      {printerName, kJobName, true}, std::move(image), [weak](std::optional<media::PrintError> error) {
        if (!error) return;
        core::log("FAILED! due to error in domain %s with error code %u", error->domain.c_str(), error->code);
        if (auto controller = weak.lock()) controller->showPrintFailure("PRINT_FAILED");
      });
}

void ShareViewController::showPrintFailure(const char* messageKey) {
  showAlert(kShareAlertPrintFailed, localizedText("AIR_PRINT_TITLE"), localizedText(messageKey),
            std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
}

void ShareViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (!choice_ || choice_->sheet.get() != &sheet) return;
  PendingChoice pending = std::move(*choice_);
  choice_.reset();
  const int first = sheet.firstOtherButtonIndex();
  const int chosen = buttonIndex - first;
  if (buttonIndex == sheet.cancelButtonIndex() || chosen < 0 ||
      chosen >= static_cast<int>(pending.ids.size())) {
    printImage_.reset();
    return;
  }
  const std::string& id = pending.ids[static_cast<size_t>(chosen)];
  if (pending.path.empty())
    printOn(id);
  else if (!openWith()->openFile(id, pending.path))
    showAlert(kShareAlertPhotoLibrary, pending.failureTitle, localizedText(pending.failureMessageKey),
              std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::nullopt);
}

}  // namespace quilt
