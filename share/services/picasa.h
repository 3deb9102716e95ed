// Posting the collage into one of the user's web albums: a caption, the album chosen from the user's
// album list ("Web Album", with each album's cover and photo count), and the Google account. Each album
// list and each upload signs in afresh (ClientLogin, service "lh2"); a successful sign-in stores the
// account in the table "picasa", which the Google photo import shares. The photo goes up as its Atom
// entry and the JPEG in one multipart/related request; the reply's "<published>" tells success.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "share/kit/client_login.h"
#include "share/kit/google_feeds.h"
#include "share/services/google_form_view.h"

namespace quilt {

class Picasa : public GoogleFormView {
 public:
  static constexpr const char* kTable = "picasa";
  // An album of this title is the default album.
  static constexpr const char* kDropBoxAlbum = "Drop Box";

  explicit Picasa(const gfx::Rect& frame);
  static FormLayout picasaLayout();

  // The send button: the checks, then the sign-in and the upload on the overlay's worker.
  void sendUpload() override;
  // The caption takes the keyboard when the view is shown.
  void showKeyboard(bool show) override;

  // The album chosen from the list ("" until one is).
  const std::string& selectedAlbum() const { return selectedAlbum_; }

  // ListPickerDelegate: the chosen album's title shows in the row, its id is kept.
  void listPickerDidChoose(ListPicker& picker, const std::string& text, int index) override;
  void listPickerDidCancel(ListPicker& picker) override;

 protected:
  void initProperty() override;
  int upload(const FormValues& values) override;
  // The album button: the checks, then the sign-in and the album feed under "Loading...".
  void serviceButtonTapped(const std::string& fieldName) override;

 private:
  struct AlbumList {
    bool signedIn = false;
    std::vector<WebAlbumRecord> albums{};
  };
  AlbumList getAlbumList(const FormValues& values);
  void showAlbumList(std::vector<WebAlbumRecord> albums);

  ClientLogin login_{kWebAlbumLoginService};
  std::string selectedAlbum_;
  std::vector<WebAlbumRecord> albums_;  // of the list while it is open
};

}  // namespace quilt
