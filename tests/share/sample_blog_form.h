// A small blog service on the posting form, for the tests only: the rows of a blog form (title,
// description, tags, category, publish, user, password, blog address), the login kept in the table
// "sampleblog", the categories fetched from <blog>/categories (one per line) under the busy overlay, and
// the post sent as one multipart request to <blog>/post. Its answers: 201 posted, 401 wrong login, anything
// else failed.
#pragma once

#include <memory>
#include <string>

#include "share/form/form_share_view.h"

namespace share_test {

class SampleBlogForm : public quilt::FormShareView {
 public:
  static constexpr const char* kTable = "sampleblog";

  explicit SampleBlogForm(const gfx::Rect& frame);
  static std::shared_ptr<SampleBlogForm> create(const gfx::Rect& frame, const std::string& databasePath) {
    return quilt::ShareView::create<SampleBlogForm>(frame, databasePath);
  }
  // The field table, as a service writes it.
  static quilt::FormLayout blogLayout();

 protected:
  int upload(const quilt::FormValues& values) override;
  void serviceButtonTapped(const std::string& fieldName) override;
};

}  // namespace share_test
