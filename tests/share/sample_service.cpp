/*
 * Builds the sample service's panel, which holds a user field, a hidden password field and a
 * caption view, and fills the two fields from the table kTable in the view's database. It posts
 * those values with the photo from a worker that startUpload runs. sendUpload checks the
 * connection and both fields on the calling thread before any request is made. The worker then
 * turns the reply's status into an upload result and stores the login only on 201. The two subview
 * hooks record, for each add and remove, whether it ran on the main thread.
 */
#include "tests/share/sample_service.h"

#include "platform/core/run_loop.h"
#include "platform/net/http_client.h"
#include "share/kit/account_store.h"

namespace share_test {

SampleService::SampleService(const gfx::Rect& frame, std::string endpoint)
    : quilt::ShareView(frame, quilt::SkeletonStyle{quilt::kUploadCreated, "FAILED", true, false}),
      endpoint_(std::move(endpoint)) {
  setNeedInitialKeyboardOpen(true);
}

void SampleService::createUI() {
  addBackground("Sample");
  addCancelButton();
  addUploadButton();
  // The user field, password field and caption are stacked 35 points apart from y 70. The
  // delete-caption button sits at x 275, just right of the caption's 20 + 250 = 270 edge.
  userField_ = std::make_shared<ui::TextField>(gfx::Rect(20, 70, 280, 30));
  passwordField_ = std::make_shared<ui::TextField>(gfx::Rect(20, 105, 280, 30));
  passwordField_->setSecureTextEntry(true);
  captionView_ = std::make_shared<ui::TextView>(gfx::Rect(20, 140, 250, 60));
  addSubview(userField_);
  addSubview(passwordField_);
  addSubview(captionView_);
  addDeleteCaptionButton(gfx::Rect(275, 140, 30, 30));
}

void SampleService::getDatabase() {
  const quilt::AccountStore store(databasePath());
  store.checkDB(kTable);
  // A missing row gives an empty field rather than leaving earlier text. The password is read with
  // the last flag true, matching how the 201 branch writes it.
  userField_->setText(store.getFromDB(kTable, "id", false).value_or(""));
  passwordField_->setText(store.getFromDB(kTable, "pass", true).value_or(""));
}

void SampleService::showKeyboard(bool show) {
  if (show)
    userField_->becomeFirstResponder();
  else
    userField_->resignFirstResponder();
}

void SampleService::deleteCaption() {
  captionView_->setText("");
}

void SampleService::sendUpload() {
  if (!checkAndAlertConnectionState()) return;
  // Each empty field stops the upload with its own warning and sends no request. The user field is
  // checked first, so when both are empty only ENTER_USERNAME is shown.
  if (userField_->text().empty()) return warnMissingField("ENTER_USERNAME");
  if (passwordField_->text().empty()) return warnMissingField("ENTER_PASSWORD");
  // The worker gets copies, never the fields.
  const std::string user = userField_->text(), password = passwordField_->text(),
                    caption = captionView_->text();
  startUpload([this, user, password, caption] {
    const auto request =
        photoUploadRequest(endpoint_, {{"username", user}, {"password", password}, {"caption", caption}},
                           "media", "Quiltorama_1.jpg", 30);
    const auto reply = net::sendSynchronousRequest(request);
    // When no reply arrived at all, the error code is alerted and the upload fails without looking
    // at any status.
    if (!reply) {
      alertUploadFailure(reply.error().code);
      return quilt::kUploadFailed;
    }
    switch (reply->statusCode) {
      // The login is saved only after the service has accepted it, so a wrong login never replaces
      // the stored one.
      case 201: {
        const quilt::AccountStore store(databasePath());
        store.setToDB(kTable, "id", user, false);
        store.setToDB(kTable, "pass", password, true);
        return quilt::kUploadCreated;
      }
      case 401:
        return quilt::kUploadLoginFailed;
      case 409:
        return quilt::kUploadDuplicated;
      case 299:
        return 299;  // an answer the service does not know
      default:
        return quilt::kUploadFailed;
    }
  });
}

void SampleService::didAddSubview(const std::shared_ptr<ui::View>& subview) {
  // Records whether this add ran on the main thread, before the base class handles it.
  hierarchyChangesOnMain.push_back(core::RunLoop::main().isMainThread());
  quilt::ShareView::didAddSubview(subview);
}

void SampleService::willRemoveSubview(const std::shared_ptr<ui::View>& subview) {
  hierarchyChangesOnMain.push_back(core::RunLoop::main().isMainThread());
  quilt::ShareView::willRemoveSubview(subview);
}

}  // namespace share_test
