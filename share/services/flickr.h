// The photo service's share view: a web login (a frob, the user's browser, a token), the form (title,
// description, the sets, tags and groups picked from the user's lists, five privacy levels remembered from
// the last upload), a signed multipart upload, and then the new photo added to the picked sets and group
// pools.
//
// Every call of the service runs on a worker under the busy overlay (the token check at creation, the
// frob, the token, the lists, the upload) and its result comes back on the main loop; the token and the
// frob are written on the main thread only. The account table "flickr" keeps the token (enciphered) and
// the last privacy choice.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/form/form_share_view.h"
#include "share/form/overlay_work.h"
#include "share/kit/flickr_call.h"
#include "share/services/flickr_pickers.h"
#include "share/signin/web_login_panel.h"

namespace quilt {

class Flickr : public FormShareView {
 public:
  static constexpr const char* kTable = "flickr";
  static constexpr const char* kTokenKey = "authtoken";
  static constexpr const char* kPrivacyKey = "privacy";
  static constexpr int kPrivacyLevels = 5;
  static constexpr int kSearchFieldTag = 1012;

  explicit Flickr(const gfx::Rect& frame);

  // --- the login ---
  bool haveAccessToken() const { return _bHaveAccessToken; }
  const std::optional<std::string>& authToken() const { return _authToken; }
  const std::optional<std::string>& frob() const { return _strFrob; }
  // The log-in button: log-in or log-out by its title.
  void logInOrOut();
  const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
  const std::shared_ptr<WebLoginPanel>& loginView() const { return loginView_; }

  // --- the form ---
  const std::vector<std::shared_ptr<ui::Button>>& privacyButtons() const { return privacyButtonArray_; }
  int publicId() const { return _publicId; }
  void clickedPrivacyLevel(int tag);
  // The index of the first selected privacy button, or "-1".
  std::string getStringPrivacyLevel() const;

  // --- the lists ---
  const std::vector<PhotoSet>& setArray() const { return _setArray; }
  const std::vector<PhotoGroup>& groupArray() const { return _groupArray; }
  const FlickrTagController& tagController() const { return tagController_; }
  // The tag panel's search strip, while the tag list is open.
  const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
  const std::shared_ptr<ui::Button>& addTagButton() const { return addTagButton_; }
  void addTag();

  void showKeyboard(bool show) override;
  void sendUpload() override;
  void sleepView(bool enable) override;

  // ListPickerDelegate: the checked rows of a list become the row's text.
  void listPickerDidChooseIndices(ListPicker& picker, const std::vector<int>& indices) override;
  void listPickerDidCancel(ListPicker& picker) override;
  // ui::TextFieldDelegate: the description's limit and the tag filter.
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                     const std::string& replacement) override;
  void textFieldDidBeginEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

 protected:
  void createUI() override;
  void getDatabase() override;
  void serviceButtonTapped(const std::string& fieldName) override;
  // The upload on the worker: it shows its result itself (the mark, or the alert of a failure before a
  // reply), then runs the follow-up calls; answers the result code it showed.
  int upload(const FormValues& values) override;

 private:
  // What the upload worker takes besides the form's values, copied on the main thread at the send and
  // left alone until the upload has ended (the send button sleeps meanwhile).
  struct UploadOrder {
    std::string token;
    int privacyLevel = 1;
    std::string storedPrivacy;
    std::vector<std::string> setIds;    // the picked sets' ids, in list order
    std::vector<std::string> groupIds;  // the picked groups' ids
  };

  FlickrCalls calls() const;
  // Runs the call on a worker under the busy overlay (a transport failure holds its error mark there)
  // and hands its result to `then` on the main loop while the view lives.
  template <class T>
  void callUnderOverlay(std::function<FlickrResult<T>()> call,
                        std::function<void(Flickr&, FlickrResult<T>)> then);
  void addPrivacyButtons();
  void addLoginButton();
  void setLoginTitle();
  void loadFromDatabase();

  // The login steps (flickr_login.cpp).
  void checkAuthentification();
  void tokenChecked(FlickrResult<std::optional<std::string>> result);
  void logIn();
  void frobGranted(const FlickrResult<std::string>& result);
  void logOut();
  void acceptLogin();
  void tokenGranted(FlickrResult<std::optional<std::string>> result);

  // The lists (flickr.cpp).
  void openSets(const std::vector<PhotoSet>& sets);
  void openTags(const std::vector<std::string>& tags);
  void openGroups(const std::vector<PhotoGroup>& groups);
  void addSearchStrip();
  void refreshTagRows();

  // The upload and its follow-ups (flickr_upload.cpp), on the worker.
  // The ids picked into the row ("sets" or "groups") while the row shows them.
  std::vector<std::string> pickedIdsOf(const std::string& row, const std::string& rowText) const;
  std::vector<std::string> getSelectPhotoSetIdList(const std::string& setsRow) const;
  std::vector<std::string> getSelectGroupIdList(const std::string& groupsRow) const;
  void postToPhotoSet(const std::string& photoId);
  void postToGroup(const std::string& photoId);
  UploadOrder order_;

  // Login state.
  std::optional<std::string> _strFrob;
  std::optional<std::string> _authToken;
  bool _bHaveAccessToken = false;
  std::shared_ptr<WebLoginPanel> loginView_;
  std::shared_ptr<ui::Button> loginButton_;

  // The form.
  std::vector<std::shared_ptr<ui::Button>> privacyButtonArray_;
  int _publicId = 1;

  // The last lists fetched and the open picker's controllers.
  std::vector<PhotoSet> _setArray;
  std::vector<PhotoGroup> _groupArray;
  // The sets and the groups picked into their rows, by id and keyed by the row: records of one title are
  // told apart, and a title holding "/" stays one record (the row's text is only what it shows).
  std::map<std::string, std::vector<std::string>> pickedIds_;
  FlickrPhotoSetController photoController_;
  FlickrGroupController groupController_;
  FlickrTagController tagController_;
  std::shared_ptr<ui::TextField> searchField_;
  std::shared_ptr<ui::Button> addTagButton_;
};

template <class T>
void Flickr::callUnderOverlay(std::function<FlickrResult<T>()> call,
                              std::function<void(Flickr&, FlickrResult<T>)> then) {
  const auto view = std::static_pointer_cast<Flickr>(self());
  const std::weak_ptr<Flickr> weak = view;
  runUnderOverlay<FlickrResult<T>>(
      view, kLoadingLabelKey,
      [call = std::move(call), view] {
        FlickrResult<T> result = call();
        if (!result && result.error().isTransport()) view->failedIndicator();
        return result;
      },
      [weak, then = std::move(then)](FlickrResult<T> result) {
        if (const auto self = weak.lock()) then(*self, std::move(result));
      });
}

// The rows of the form's table (exposed for the tests).
FormLayout flickrFormLayout();

}  // namespace quilt
