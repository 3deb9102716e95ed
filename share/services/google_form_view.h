// What the two posting views signed in to Google share: the check before a request (the login fields,
// then the network), the sign-in on the worker with its refusal alert, and the alert of a failed upload.
#pragma once

#include <optional>

#include "share/form/form_share_view.h"
#include "share/kit/client_login.h"

namespace quilt {

class GoogleFormView : public FormShareView {
 public:
  using FormShareView::FormShareView;

 protected:
  // The upload's code when nothing is to be marked: a refused sign-in, or a failure its alert tells.
  static constexpr int kNoResultMark = 0;

  // The user name, then the password (their warnings), then the network ("ERROR_INTERNET_CONNECTION_
  // CHECK_TITLE"). A form with a title field lets an empty title pass without asking the network: the
  // requests then fail by themselves. Answers the values when the requests may start.
  std::optional<FormValues> checkForConnection();

  // On the worker: signs in with the values' "user" and "password"; a refusal shows its alert ("ERROR"
  // and the refusal's message). The token of this sign-in, or nothing when it failed.
  std::optional<std::string> signIn(ClientLogin& login, const FormValues& values);

  // On the worker, for an upload or a post that did not succeed: "ERROR" with the service's own words
  // (the reply's text); when no reply came, or one with no words, the failure the other services show
  // then (alertUploadFailure).
  void alertFailedReply(const WebResult& reply);
};

}  // namespace quilt
