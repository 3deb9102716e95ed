// Posting the collage to Twitter as a status that links to it: the photo goes to the image host chosen
// (twitter_image_hosts.h), the user name and password are traded for an access token (xAuth), and the
// status carries the caption, one blank and the picture's address (twitter_requests.h). The counter shows
// how many characters are left of 140 after the host's reserve; below zero the send button is off. The
// login and the host are kept in the account store's uploadsite rows ('twitter' with the password
// enciphered, 'social' with the host), written only after a successful post.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/label.h"
#include "share/form/form_share_view.h"
#include "share/kit/reply_parsing.h"
#include "share/services/twitter_image_hosts.h"

namespace quilt {

class Twitter : public FormShareView {
 public:
  static constexpr const char* kSite = "twitter";
  static constexpr const char* kSocialSite = "social";
  static constexpr const char* kSocialKey = "thirdparty";
  static constexpr int kStatusLimit = 140;
  static constexpr double kPickerRowHeight = 63;
  static constexpr double kPickerSlideSeconds = 0.5;

  explicit Twitter(const gfx::Rect& frame);
  static FormLayout twitterLayout();

  // The counter: 140 less the host's reserve less the caption's UTF-16 units; its colour, and the send
  // button's state below 20.
  void setLimitText();
  const std::shared_ptr<ui::Label>& textLimitLabel() const { return textLimitLabel_; }
  // The host in force: the host row's text.
  std::string imageHost() const;
  // The picker's marked row (-1 for none), kept while the view lives.
  int markedImageHost() const { return markedHost_; }
  // A 'twitter' row was in the store when the view was made.
  bool hadStoredLogin() const { return haveAccessToken_; }

  void sendUpload() override;
  void deleteCaption() override;
  void showKeyboard(bool show) override;
  void sleepView(bool enable) override;
  void textViewDidChange(ui::TextView& view) override;
  void textViewDidBeginEditing(ui::TextView& view) override;
  // The panel never slides for its fields: their edits begin and end without moving it or taking the
  // keyboard away (the form's slide back would drop the field just tapped).
  void textFieldDidBeginEditing(ui::TextField&) override {}
  void textFieldDidEndEditing(ui::TextField&) override {}
  bool textFieldShouldReturn(ui::TextField&) override { return true; }
  void listPickerDidChoose(ListPicker& picker, const std::string& text, int index) override;
  void listPickerDidCancel(ListPicker& picker) override;

 protected:
  void createUI() override;
  void getDatabase() override;
  int upload(const FormValues& values) override;
  void serviceButtonTapped(const std::string& fieldName) override;

 private:
  // On the worker: the sign-in with the values' login (empty when refused or unanswered), the status,
  // and what an outcome code shows (the success code after storing the login and the host).
  ReplyFields signIn(const FormValues& values) const;
  int postStatus(const ReplyFields& authData, const std::string& caption, const std::string& address) const;
  int updateUploadState(int outcome, const FormValues& values);
  void setImageHost(const std::string& host);

  std::shared_ptr<ui::Label> textLimitLabel_;
  int markedHost_ = -1;
  bool haveAccessToken_ = false;
};

}  // namespace quilt
