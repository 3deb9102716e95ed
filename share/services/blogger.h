// Posting the collage to one blog of the user's blog service account: a title, a description, the blog
// chosen from the account's blog list ("Blogs"), and the Google account. The account signs in twice
// (ClientLogin as "lh2" for the web albums and as "blogger" for the blogs), afresh for every list and
// every send; the photo goes into the default web album, and an Atom entry whose content shows the
// description and the hosted photo is posted to the blog. A successful blog sign-in stores the account
// in the table "blogger"; the reply's "<published>" tells success.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "share/kit/client_login.h"
#include "share/kit/google_feeds.h"
#include "share/services/google_form_view.h"

namespace quilt {

class Blogger : public GoogleFormView {
 public:
  static constexpr const char* kTable = "blogger";
  // The blog list slides in and out in this time.
  static constexpr double kBlogListSlideSeconds = 0.5;

  explicit Blogger(const gfx::Rect& frame);
  static FormLayout bloggerLayout();

  // The send button: the checks and the chosen blog, then the sign-ins, the photo and the post on the
  // overlay's worker.
  void sendUpload() override;

  // The id of the blog chosen from the list ("" until one is).
  const std::string& blogId() const { return blogId_; }

  // ListPickerDelegate: the chosen blog's title shows in the row, its id is kept.
  void listPickerDidChoose(ListPicker& picker, const std::string& text, int index) override;
  void listPickerDidCancel(ListPicker& picker) override;
  // Ending an edit leaves the panel where it is.
  void textFieldDidEndEditing(ui::TextField& field) override;

 protected:
  void createUI() override;
  int upload(const FormValues& values) override;
  // The blog button: the checks, then the blog sign-in and the blog list under "Loading...".
  void serviceButtonTapped(const std::string& fieldName) override;

 private:
  struct BlogList {
    bool signedIn = false;
    std::vector<BlogRecord> blogs{};
  };
  BlogList getBlogList(const FormValues& values);
  void showBlogList(std::vector<BlogRecord> blogs);
  // The photo into the default web album: the address of the hosted photo, or nothing (and the alert
  // "ERROR" with the album's reply) when the album refused it or named no address.
  std::optional<std::string> uploadImageToPicasa(const std::string& token);

  ClientLogin bloggerLogin_{kBlogLoginService};
  ClientLogin picasaLogin_{kWebAlbumLoginService};
  std::string blogId_;
  std::vector<BlogRecord> blogs_;  // of the list while it is open
};

// The blog post: the Atom entry of the title, and an XHTML content of the description and the photo.
// Every text is escaped for XML.
std::string bloggerPostEntry(const std::string& title, const std::string& description,
                             const std::string& photoURL);

}  // namespace quilt
