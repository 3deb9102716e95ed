// Posting to a self-hosted blog through its metaWeblog XML-RPC calls at <blog>/xmlrpc.php: the image
// first (metaWeblog.newMediaObject), then a post that shows it (metaWeblog.newPost), in the category the
// user picked from metaWeblog.getCategories. The form is the blog form of the posting skeleton; the login
// is kept in the account table "wordpress" (the password enciphered) once a post has succeeded.
//
// The other metaWeblog blogs differ from this one in a few values and readings, which they override: the
// endpoint, the blog id, the image's name, how the image's address, the categories, the post's id and the
// faults are read from the replies, and the post's content. Main thread, but for what runs on the worker
// (upload, fetchCategories and the readings).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/net/http_types.h"
#include "share/form/form_share_view.h"
#include "share/kit/web_error.h"

namespace quilt {

class Wordpress : public FormShareView {
 public:
  static constexpr const char* kTable = "wordpress";
  static constexpr const char* kImageName = "quiltorama.jpg";
  // The chosen category as the blog listed it, among the values the worker gets.
  static constexpr const char* kListedCategoryValue = "listedCategory";

  explicit Wordpress(const gfx::Rect& frame);

  // The fields' values, with the category as the blog listed it (kListedCategoryValue).
  FormValues currentValues() const override;
  // ListPickerDelegate: the chosen row shows, and its name as the blog listed it is kept.
  void listPickerDidChoose(ListPicker& picker, const std::string& text, int index) override;
  void listPickerDidCancel(ListPicker& picker) override;

  // The blog form: title, description, tags, category, publish, user, password, blog address.
  static FormLayout blogLayout(const std::string& background, const std::string& table);

 protected:
  Wordpress(const gfx::Rect& frame, FormLayout layout);

  // --- what a blog of the family sets apart (called on the worker) ---
  // Where the calls go: the blog address as typed (a final slash kept) + "/xmlrpc.php".
  virtual std::string endpoint(const FormValues& values) const;
  // The first three parameters of every call: blog id (none here), user, password.
  virtual core::Array loginParameters(const FormValues& values) const;
  virtual core::Dictionary mediaObject(std::vector<uint8_t> jpeg) const;
  // The uploaded image's address; empty when the reply gives none.
  virtual std::string imageAddress(const net::HttpResponse& reply) const;
  // The post's struct for the image at the address.
  virtual core::Dictionary postContent(const FormValues& values, const std::string& imageAddress) const;
  // The new post's id (a string or an integer), and the fault text shown when there is none: the blog's
  // reason.
  virtual std::string postId(const net::HttpResponse& reply) const;
  virtual std::string postFaultText(const net::HttpResponse& reply) const;
  // The category names of a getCategories reply as the blog lists them (and takes them back), in the
  // order the picker lists them, and the fault text shown instead ("" for none).
  virtual std::vector<std::string> categoryNames(const net::HttpResponse& reply) const;
  // A listed name as its row and the category label show it.
  virtual std::string shownCategoryName(const std::string& listed) const;
  virtual std::string categoryFaultText(const net::HttpResponse& reply) const;
  // How the category list looks (its bar's keys, its slides).
  virtual ListPickerStyle categoryPickerStyle() const { return {}; }

  int upload(const FormValues& values) override;
  void serviceButtonTapped(const std::string& fieldName) override;
  // The category request on the worker: the names, after any alert about the request was posted.
  virtual std::vector<std::string> fetchCategories(const FormValues& values);
  // Opens the picker for the category row (nothing for an empty list).
  void getCategories(std::vector<std::string> names);

  WebResult call(const FormValues& values, const std::string& methodName, const core::Array& params) const;

 private:
  std::vector<std::string> listedCategories_;  // of the list while it is open
  std::string listedCategory_;                 // the chosen one, as listed
  std::string shownCategory_;                  // and as its label shows it
};

}  // namespace quilt
