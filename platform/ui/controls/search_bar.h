// A bar with a rounded search field and an optional Cancel button. The delegate hears the text change,
// the search key and the cancel button.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/toolbar.h"
#include "platform/ui/view.h"

namespace ui {

class SearchBar;
class TextField;
class BarButtonView;

// Every method is optional.
class SearchBarDelegate {
 public:
  // Virtual so subclasses are destroyed properly through a base pointer.
  virtual ~SearchBarDelegate();
  virtual bool searchBarShouldBeginEditing(SearchBar& bar);
  virtual void searchBarTextDidBeginEditing(SearchBar& bar);
  virtual void searchBarTextDidEndEditing(SearchBar& bar);
  virtual void textDidChange(SearchBar& bar, const std::string& text);
  virtual void searchButtonClicked(SearchBar& bar);
  virtual void cancelButtonClicked(SearchBar& bar);
};

class SearchBar : public View {
 public:
  // Height used when the bar is constructed with a zero or negative height.
  static constexpr double kHeight = 44;

  explicit SearchBar(const gfx::Rect& frame = {});
  ~SearchBar() override;

  // Held weakly, so the bar never keeps its delegate alive. delegate() returns null once the
  // delegate is gone, and each caller checks for that.
  void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
  std::string text() const;
  void setText(const std::string& text);
  std::string placeholder() const;
  void setPlaceholder(const std::string& placeholder);
  bool showsCancelButton() const { return showsCancel_; }
  void setShowsCancelButton(bool shows, bool animated = false);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style);
  std::optional<gfx::Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<gfx::Color> tint);

  // The field typed into and the cancel button (null while hidden).
  std::shared_ptr<TextField> textField();
  std::shared_ptr<View> cancelButton() const;

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool canBecomeFirstResponder() const override { return true; }

  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  // Relays the field's begin, end and return events to the bar's delegate.
  class FieldListener;
  // Adds the field and wires its change action, only on the first call.
  void assemble();
  // Background colour: the tint if set, else the style's.
  gfx::Color base() const;

  std::weak_ptr<SearchBarDelegate> delegate_;
  std::shared_ptr<TextField> field_;
  // Kept here so the field's delegate lives as long as the bar.
  std::shared_ptr<FieldListener> listener_;
  std::shared_ptr<BarButtonView> cancel_;
  // assembled_ records whether assemble() has run.
  bool showsCancel_ = false, assembled_ = false;
  BarStyle barStyle_ = BarStyle::Default;
  // Unset means the bar style chooses the colour.
  std::optional<gfx::Color> tint_;
};

}  // namespace ui
