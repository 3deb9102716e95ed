// The back of a gallery page: the work's thumbnail, its title (editable), its rating (editable stars), its
// properties from meta.plist and the buttons remove, edit and share. A tap on the panel outside the title
// field (or, through the gallery, on the page around the panel) writes a changed title or rating back to
// meta.plist and closes the panel.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/view.h"
#include "shell/album_meta.h"
#include "shell/album_rate_view.h"

namespace quilt {

class AlbumPanelView;

class AlbumPanelViewDelegate {
 public:
  virtual ~AlbumPanelViewDelegate() = default;
  virtual void albumPanelViewDidChangeRate(AlbumPanelView& panel, int rate) = 0;
  virtual void albumPanelViewDidChangeTitle(AlbumPanelView& panel, const std::string& title) = 0;
  virtual void albumPanelViewDidClose(AlbumPanelView& panel) = 0;
  // 0 remove, 1 edit, 2 share.
  virtual void albumPanelViewDidActionClicked(AlbumPanelView& panel, int action) = 0;
};

class AlbumPanelView : public ui::View, public ui::TextFieldDelegate {
 public:
  enum Action : int { kActionRemove = 0, kActionEdit = 1, kActionShare = 2 };
  static constexpr double kSide = 260;

  // The panel of the work in `folder`.
  static std::shared_ptr<AlbumPanelView> create(const gfx::Rect& frame, const std::string& folder);

  void setDelegate(std::weak_ptr<AlbumPanelViewDelegate> delegate) { delegate_ = std::move(delegate); }
  bool bTutorial() const { return bTutorial_; }
  void setBTutorial(bool tutorial) { bTutorial_ = tutorial; }
  // False when the work has no readable meta.plist: nothing can be saved, and the panel says so.
  bool hasMeta() const { return meta_.has_value(); }

  const std::shared_ptr<AlbumRateView>& rateView() const { return rateView_; }
  const std::shared_ptr<ui::TextField>& titleField() const { return titleField_; }
  const std::shared_ptr<ui::ImageView>& thumbnailView() const { return thumbnailView_; }
  std::shared_ptr<ui::Button> actionButton(Action action) const;

  void buttonClicked(int tag);
  bool textFieldShouldReturn(ui::TextField& textField) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  // A tap on the panel away from its controls, or on the page around it: a title being typed is only
  // finished; otherwise the changes are saved and the panel closes.
  void tapped();
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

  // Writes a changed title or rating (telling the delegate of each), then tells the delegate to close.
  void saveAndClose();
  // Writes a changed title or rating, telling the delegate of each; the panel stays open.
  void saveChanges();

 private:
  AlbumPanelView(const gfx::Rect& frame, std::string folder);
  void build();
  void addActionButton(int tag, double x, const char* image, const char* titleKey, const gfx::Color& colour);

  std::weak_ptr<AlbumPanelViewDelegate> delegate_;
  std::string folder_;
  int rate_ = 0;
  bool bTutorial_ = false;
  std::optional<AlbumMeta> meta_;
  std::string title_;
  std::shared_ptr<AlbumRateView> rateView_;
  std::shared_ptr<ui::TextField> titleField_;
  std::shared_ptr<ui::ImageView> thumbnailView_;
};

}  // namespace quilt
