// The photo service's upload: the send, the signed multipart upload on the overlay's worker, its result
// mark, and then the new photo added to the picked sets (stopping at the first refusal) and group pools.
#include "foundation/localized_text.h"
#include "platform/core/log.h"
#include "share/kit/account_store.h"
#include "share/kit/web_request.h"
#include "share/services/flickr.h"

namespace quilt {

void Flickr::sendUpload() {
  showKeyboard(false);
  if (!_bHaveAccessToken || !_authToken) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  const FormValues values = currentValues();
  order_ =
      UploadOrder{*_authToken, _publicId, getStringPrivacyLevel(),
                  getSelectPhotoSetIdList(values.text("sets")), getSelectGroupIdList(values.text("groups"))};
  // upload() shows its own result, before the follow-up calls.
  runOnOverlay("UPLOAD_ING", false,
               [view = std::static_pointer_cast<Flickr>(self()), values] { view->upload(values); });
}

std::vector<std::string> Flickr::pickedIdsOf(const std::string& row, const std::string& rowText) const {
  // The records the row names, as they were picked: a title would name every record that bears it, and
  // the row's "/" between names would split a title that holds one.
  const auto picked = pickedIds_.find(row);
  return rowText.empty() || picked == pickedIds_.end() ? std::vector<std::string>{} : picked->second;
}

std::vector<std::string> Flickr::getSelectPhotoSetIdList(const std::string& setsRow) const {
  return pickedIdsOf("sets", setsRow);
}

std::vector<std::string> Flickr::getSelectGroupIdList(const std::string& groupsRow) const {
  return pickedIdsOf("groups", groupsRow);
}

int Flickr::upload(const FormValues& values) {
  if (!getInternetConnectionState()) {
    postAlert("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG");
    return kUploadFailed;  // no mark: the alert says it
  }
  if (photoJPEG().empty()) {
    postAlert("ERROR", "NO_PHOTO_MSG");
    return kUploadFailed;
  }
  const FlickrCalls flickr = calls();
  const net::HttpRequest request =
      photoUploadRequest(FlickrCalls::uploadEndpoint(),
                         flickr.uploadFields(order_.token, values.text("title"), values.text("description"),
                                             values.text("tags"), order_.privacyLevel),
                         "photo", "Quiltorama.jpg", kDefaultRequestTimeout);
  const WebResult sent = sendWebRequest(request);
  if (!sent) {
    core::log("Error: %s", sent.error().detail.c_str());
    if (sent.error().transportCode == net::kHttpErrorNotConnectedToInternet ||
        sent.error().kind == WebErrorKind::Offline)
      postAlert("ERROR", "ERROR_INTERNET_CONNECTION_OFFLINE_MSG");
    else
      postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
    return kUploadFailed;
  }
  const FlickrUploadReply reply = FlickrCalls::readUploadReply(*sent);
  if (reply.posted()) {
    const AccountStore store(databasePath());
    const bool tokenStored = store.setToDB(kTable, kTokenKey, order_.token, false);
    alertUnlessLoginStored(store.setToDB(kTable, kPrivacyKey, order_.storedPrivacy, false) && tokenStored);
  }
  // The mark holds the worker its two seconds; the follow-ups come after it.
  const int result = reply.posted() ? kUploadOK : kUploadFailed;
  selectIndicator(result);
  if (reply.photoId) {
    postToPhotoSet(*reply.photoId);
    postToGroup(*reply.photoId);
  }
  return result;
}

void Flickr::postToPhotoSet(const std::string& photoId) {
  const FlickrCalls flickr = calls();
  for (const std::string& setId : order_.setIds) {
    const auto added = flickr.addPhotoToSet(order_.token, photoId, setId);
    if (added) continue;
    if (added.error().isTransport()) failedIndicator();
    postAlert("ERROR", "ERROR_UPLOAD_PHOTOSET_MSG");
    return;  // the remaining sets are skipped
  }
}

void Flickr::postToGroup(const std::string& photoId) {
  const FlickrCalls flickr = calls();
  // The pools' answers change nothing the user sees; a refusal is only logged.
  for (const std::string& groupId : order_.groupIds)
    if (!flickr.addPhotoToGroup(order_.token, groupId, photoId)) core::log("A group did not take the photo");
}

}  // namespace quilt
