/*
 * Lays out the web album form and drives its two worker jobs: fetching the album list for the
 * picker and uploading the collage. Both start from checkForConnection's values, sign in with
 * ClientLogin on the worker and store the account after a successful sign-in. The fetched albums
 * are kept in albums_ only while the picker is open; choosing a row copies that album's id into
 * selectedAlbum_, which sendUpload puts into the values as "albumId" for upload to pick the target
 * album. upload returns kUploadOK or kNoResultMark to the skeleton.
 */
#include "share/services/picasa.h"

#include "foundation/service_endpoints.h"
#include "foundation/text_format.h"
#include "platform/core/log.h"
#include "share/form/default_caption.h"
#include "share/form/login_fields.h"
#include "share/form/overlay_work.h"
#include "share/kit/google_data_requests.h"

namespace quilt {

namespace {

// The chosen album's id in the values handed to the worker.
constexpr const char* kAlbumIdValue = "albumId";

}  // namespace

FormLayout Picasa::picasaLayout() {
  FormLayout layout;
  layout.background = "Picasa";
  layout.backgroundTopCap = 295;
  layout.table = kTable;
  layout.fields = {
      {.name = "description",
       .labelKey = "FLICKR_DESCRIPTION",
       .labelFrame = gfx::Rect(25, 133, 50, 23),
       .frame = gfx::Rect(80, 137, 230, 23),
       .initialText = createdWithCaption()},
      {.kind = FormFieldKind::LabelButton,
       .name = "album",
       .labelKey = "ADD_ALBUM",
       .labelFrame = gfx::Rect(25, 165, 50, 23),
       .frame = gfx::Rect(80, 165, 200, 23),
       .secondFrame = gfx::Rect(270, 162, 30, 30)},
      loginUserField(gfx::Rect(25, 197, 75, 30), gfx::Rect(103, 206, 197, 23), false),
      loginPasswordField(gfx::Rect(25, 231, 75, 30), gfx::Rect(103, 240, 197, 23), false),
  };
  return layout;
}

// The skeleton treats kUploadOK as its success code, which is what upload returns for a published
// entry.
Picasa::Picasa(const gfx::Rect& frame)
    : GoogleFormView(frame, picasaLayout(), SkeletonStyle{.successCode = kUploadOK}) {}

void Picasa::initProperty() {
  setNeedInitialKeyboardOpen(true);
}

void Picasa::showKeyboard(bool show) {
  // Hiding goes through the base view; showing only focuses the caption, and nothing takes the
  // keyboard if there is no "description" field.
  if (!show) return GoogleFormView::showKeyboard(false);
  if (auto caption = textField("description")) caption->becomeFirstResponder();
}

// --- the album list ---

void Picasa::serviceButtonTapped(const std::string&) {
  const auto values = checkForConnection();
  // Without checked values nothing is fetched.
  if (!values) return;
  showKeyboard(false);
  const auto view = std::static_pointer_cast<Picasa>(self());
  const std::weak_ptr<Picasa> weak = view;
  runUnderOverlay<AlbumList>(
      view, kLoadingLabelKey, [view, values = *values] { return view->getAlbumList(values); },
      [weak](AlbumList list) {
        // The picker opens only after a sign-in that worked; a feed that failed or could not be
        // read still opens it, empty.
        if (auto view = weak.lock(); view && list.signedIn) view->showAlbumList(std::move(list.albums));
      });
}

Picasa::AlbumList Picasa::getAlbumList(const FormValues& values) {
  const auto token = signIn(login_, values);
  // A failed sign-in returns the default list with signedIn false, so no picker opens and no
  // account is stored.
  if (!token) return {};
  alertUnlessLoginStored(
      storeClientLoginAccount(databasePath(), kTable, values.text("user"), values.text("password")));
  AlbumList list{.signedIn = true};
  // The reply must have a success status, so an error page is logged as a failure instead of being
  // read as a feed.
  const WebResult reply = requireSuccessStatus(sendWebRequest(
      googleFeedRequest(serviceEndpoint(kPicasaHostSetting, "/data/feed/api/user/default"), *token)));
  if (!reply) {
    core::log("album list failed: %s", reply.error().detail.c_str());
    return list;
  }
  // An unreadable feed leaves the list signed in but without albums.
  if (auto albums = readAlbumFeed(reply->body)) list.albums = std::move(*albums);
  return list;
}

void Picasa::showAlbumList(std::vector<WebAlbumRecord> albums) {
  std::vector<PickerRow> rows;
  for (const WebAlbumRecord& album : albums)
    rows.push_back({.text = album.title,
                    .iconName = album.thumbnail.empty() ? "noimage.png" : "",
                    .iconURL = album.thumbnail,
                    .count = formatText("%@ photos", {album.numPhotos})});
  // albums_ keeps the rows' order, so a picker index chosen later maps straight to its album.
  albums_ = std::move(albums);
  // A list that could not be fetched or read opens as an empty one.
  openPicker(
      "album", std::move(rows),
      ListPickerStyle{.titleKey = "Web Album", .leftKey = "CLOSE", .albumRows = true, .opensEmpty = true});
}

void Picasa::listPickerDidChoose(ListPicker& picker, const std::string& text, int index) {
  GoogleFormView::listPickerDidChoose(picker, text, index);
  // An out-of-range index keeps the earlier choice; in either case the list is dropped and the
  // caption takes the keyboard again.
  if (index >= 0 && static_cast<size_t>(index) < albums_.size()) selectedAlbum_ = albums_[index].albumId;
  albums_.clear();
  showKeyboard(true);
}

void Picasa::listPickerDidCancel(ListPicker& picker) {
  GoogleFormView::listPickerDidCancel(picker);
  albums_.clear();
  showKeyboard(true);
}

// --- the upload ---

void Picasa::sendUpload() {
  auto values = checkForConnection();
  if (!values) return;
  // The album id travels in the copied values, so the worker reads it from its own copy.
  values->texts[kAlbumIdValue] = selectedAlbum_;
  startUpload(
      [view = std::static_pointer_cast<Picasa>(self()), values = *values] { return view->upload(values); });
}

int Picasa::upload(const FormValues& values) {
  const auto token = signIn(login_, values);
  if (!token) return kNoResultMark;
  alertUnlessLoginStored(
      storeClientLoginAccount(databasePath(), kTable, values.text("user"), values.text("password")));
  const std::string album = values.text("album");
  // No album chosen (empty text) or the "Drop Box" album goes to kDefaultWebAlbumId; otherwise the
  // id stored with the values is used.
  const std::string albumId =
      album.empty() || album == kDropBoxAlbum ? kDefaultWebAlbumId : values.text(kAlbumIdValue);
  const WebResult reply = sendWebRequest(
      webAlbumPhotoRequest(albumId, values.text("description"), photoJPEG(), boundary(), *token));
  // An error page is no upload, even one that holds what a published entry holds.
  if (requireSuccessStatus(reply) && atomEntryPublished(reply->body)) return kUploadOK;
  // The service's own words tell what went wrong.
  alertFailedReply(reply);
  return kNoResultMark;
}

}  // namespace quilt
