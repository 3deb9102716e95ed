// A small service built on the share view skeleton, for the tests only: a user name, a password and a
// caption, posted with the photo as one multipart request to an endpoint of the tests' choosing. Its
// answers: 201 done, 401 wrong login, 409 posted before, anything else failed.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "share/form/share_view.h"

namespace share_test {

class SampleService : public quilt::ShareView {
 public:
  static constexpr const char* kTable = "sample";

  SampleService(const gfx::Rect& frame, std::string endpoint);
  // Made as the share screen makes services: the panel built and the stored login loaded.
  static std::shared_ptr<SampleService> create(const gfx::Rect& frame, const std::string& databasePath,
                                               const std::string& endpoint) {
    return quilt::ShareView::create<SampleService>(frame, databasePath, endpoint);
  }

  void sendUpload() override;
  void deleteCaption() override;
  void showKeyboard(bool show) override;

  const std::shared_ptr<ui::TextField>& userField() const { return userField_; }
  const std::shared_ptr<ui::TextField>& passwordField() const { return passwordField_; }
  const std::shared_ptr<ui::TextView>& captionView() const { return captionView_; }

  // Threads on which the view's subviews were added and removed (true: the main thread).
  std::vector<bool> hierarchyChangesOnMain;
  void didAddSubview(const std::shared_ptr<ui::View>& subview) override;
  void willRemoveSubview(const std::shared_ptr<ui::View>& subview) override;

 protected:
  void createUI() override;
  void getDatabase() override;

 private:
  const std::string endpoint_;
  std::shared_ptr<ui::TextField> userField_, passwordField_;
  std::shared_ptr<ui::TextView> captionView_;
};

}  // namespace share_test
