/*
 * Checks shared by the Google posting views before a request, plus the worker's sign-in and the
 * alerts for failed replies. Each helper either returns what the caller needs next or shows its
 * own alert.
 */
#include "share/services/google_form_view.h"

#include "foundation/localized_text.h"
#include "platform/core/log.h"

namespace quilt {

std::optional<FormValues> GoogleFormView::checkForConnection() {
  const int code = setLoginData(false);
  if (code != kFormReady) {
    // Only the first field whose check code matches shows its warning; if none matches, the check
    // fails without an alert.
    for (const FormField& field : layout().fields)
      if (field.checkCode == code) {
        popupAlertView(localizedText("WARNING"), localizedText(field.alertKey), localizedText("OK"));
        break;
      }
    return std::nullopt;
  }
  FormValues values = currentValues();
  const bool hasTitle = textField("title") != nullptr;
  // This return comes before the network check, so an empty title never reaches the connection
  // test.
  if (hasTitle && values.text("title").empty()) return values;
  if (!getInternetConnectionState()) {
    popupAlertView(localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                   localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), localizedText("OK"));
    return std::nullopt;
  }
  return values;
}

std::optional<std::string> GoogleFormView::signIn(ClientLogin& login, const FormValues& values) {
  ClientLogin::Outcome outcome = login.login(values.text("user"), values.text("password"));
  if (outcome.refusal) postAlert("ERROR", outcome.refusal->messageKey);
  return std::move(outcome.token);
}

void GoogleFormView::alertFailedReply(const WebResult& reply) {
  if (!reply) {
    core::log("Error = %s", reply.error().detail.c_str());
    alertUploadFailure(reply.error().transportCode);
    return;
  }
  const std::string text = reply->bodyText();
  // A body made only of spaces, tabs or line breaks counts as having no words.
  const bool wordless = text.find_first_not_of(" \t\r\n") == std::string::npos;
  postAlert("ERROR", wordless ? "ERROR_UPLOAD_FAIL_MSG" : text);
}

}  // namespace quilt
