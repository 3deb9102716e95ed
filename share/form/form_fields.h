// What a posting service tells the form about itself: a table of fields, its background and account
// table, and how far its panel slides for the keyboard. The form (form_share_view.h) builds the panel from
// it, loads and stores the login, checks the fields and hands the worker a copy of their values.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/ui/controls/text_editing.h"

namespace quilt {

// The check codes of a form, in the order the alerts name them.
enum FormCheckCode : int {
  kFormReady = 0,
  kFormTitleMissing = 1,
  kFormUserMissing = 2,
  kFormPasswordMissing = 3,
  kFormBlogURLMissing = 4,
  kFormBlogAPIIdMissing = 5,
};

enum class FormFieldKind {
  TextField,    // one line
  SecureField,  // one line, shown as dots
  TextView,     // the description: several lines, cut at kFormDescriptionLimit characters
  LabelButton,  // a label showing a choice and a button that opens its picker (serviceButtonTapped)
  RadioPair,    // two radio buttons, tags 1 (selected at start) and 0
};

inline constexpr size_t kFormDescriptionLimit = 512;

struct FormField {
  FormFieldKind kind = FormFieldKind::TextField;
  // How the service and the values name the field ("title", "user", "category", "publish", ...).
  std::string name{};
  // The caption left of the control (a strings key; none for ""), and where it stands.
  std::string labelKey{};
  gfx::Rect labelFrame{};
  bool twoLineLabel = false;
  // The control: a field or text view, the label of a label+button row, or the first radio button.
  gfx::Rect frame{};
  // A label+button row's button (its art "pagearrowgrey.png"), or the second radio button.
  gfx::Rect secondFrame{};
  // A radio pair's captions (strings keys) beside its two buttons.
  std::array<std::string, 2> choiceKeys{};
  std::string placeholderKey{};
  ui::KeyboardType keyboard = ui::KeyboardType::Default;
  std::string initialText{};
  // The account table's key the value is loaded from and stored under after a success (none for "").
  std::string storeKey{};
  bool enciphered = false;
  // Shown in the field when the store holds nothing for it (a blog address starts as "http://").
  std::string emptyStoredText{};
  // Editing it slides the panel up for the keyboard.
  bool loginField = false;
  // Return moves the focus to the field of that name (and slides the panel further).
  std::string returnGoesTo{};
  // When empty, the check answers this code and the warning shows this alert (a strings key).
  int checkCode = kFormReady;
  std::string alertKey{};
  // sleepView switches it off while a request runs.
  bool sleeps = true;
};

// The values of the fields at one moment: copies the worker may use while the panel changes.
struct FormValues {
  std::map<std::string, std::string> texts;  // text fields, text views and label+button labels
  std::map<std::string, int> choices;        // radio pairs: the selected button's tag
  std::string text(const std::string& name) const {
    const auto found = texts.find(name);
    return found == texts.end() ? std::string() : found->second;
  }
  int choice(const std::string& name) const {
    const auto found = choices.find(name);
    return found == choices.end() ? 0 : found->second;
  }
};

struct FormLayout {
  // "bg" + this + ".png", stretched below the top cap.
  std::string background{};
  double backgroundTopCap = 460;
  // The account table (a plain identifier).
  std::string table{};
  std::vector<FormField> fields;
  // The panel's y while a login field is edited, and after Return moved the focus on; the slides' times.
  double editingOffset = -216;
  double editingSlideSeconds = 0.3;
  double returnOffset = -200;
  double returnSlideSeconds = 0.5;
};

}  // namespace quilt
