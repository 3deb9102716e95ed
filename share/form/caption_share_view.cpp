/*
 * Builds the caption form of the posting services. The form comes from a layout holding one
 * caption text view, and the panel adds a login button titled by isLogined(). Edits are cut to
 * kCaptionLimit UTF-16 units as they are typed. A send first checks the login, then has the
 * service make its upload work from a copy of the caption and hands that work to startUpload.
 */
#include "share/form/caption_share_view.h"

#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "platform/graphics/font.h"
#include "share/form/default_caption.h"
#include "share/form/login_button.h"

namespace quilt {

namespace {

const gfx::Color kDarkGrey{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
constexpr double kCaptionFontSize = 12;
const gfx::Rect kLoginFrame{100, 230, 120, 28};
// The "Description" label left of the caption, and the caption's view: its text starts 8 points inside
// the view, so the view starts 2 points short of the label's end for its first line to keep clear of the
// label (at x 55, under the label, the label's last letters ran into the caption's first words).
const gfx::Rect kCaptionLabel{25, 0, 45, 30};
constexpr double kCaptionViewX = 65, kCaptionViewMaxX = 285;
// The clear button stands below the caption's right end.
constexpr double kClearX = 280, kClearBelowCaption = 82;

}  // namespace

// Counts characters by their lead bytes; example: limit 140 and 139 ASCII letters then a four-byte
// emoji gives 139 + 2 > 140, so the cut falls at byte 139 and the emoji is dropped.
std::string firstUTF16Units(const std::string& text, size_t limit) {
  size_t units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // Continuation bytes add no units; only lead bytes are counted.
    if ((byte & 0xC0) == 0x80) continue;
    const size_t need = byte >= 0xF0 ? 2 : 1;  // four-byte characters take a surrogate pair
    if (units + need > limit) return text.substr(0, i);
    units += need;
  }
  return text;
}

FormLayout CaptionShareView::captionLayout(std::string background, std::string table, double captionY,
                                           double backgroundTopCap) {
  FormLayout layout;
  layout.background = std::move(background);
  layout.backgroundTopCap = backgroundTopCap;
  layout.table = std::move(table);
  // Example: captionY 100 gives the label {25, 100, 45, 30} and the caption view {65, 100, 220,
  // 90}.
  layout.fields = {{.kind = FormFieldKind::TextView,
                    .name = kCaptionField,
                    .labelKey = "FLICKR_DESCRIPTION",
                    .labelFrame = gfx::Rect(kCaptionLabel.minX(), captionY, kCaptionLabel.width(), 30),
                    .frame = gfx::Rect(kCaptionViewX, captionY, kCaptionViewMaxX - kCaptionViewX, 90),
                    .initialText = createdWithCaption(),
                    .sleeps = false}};
  return layout;
}

CaptionShareView::CaptionShareView(const gfx::Rect& frame, FormLayout layout)
    : FormShareView(frame, std::move(layout), {.reportsDuplicate = true}) {}

void CaptionShareView::createUI() {
  FormShareView::createUI();
  // Runs after the base createUI, which built the caption view.
  const auto view = textView(kCaptionField);
  view->setFont(gfx::Font::boldSystemFont(kCaptionFontSize));
  view->setTextColor(kDarkGrey);
  view->setAlpha(1);
  if (const auto clear = clearCaptionButton()) {
    gfx::Rect frame = clear->frame();
    // Keeps the button's size and places it at x 280, 82 points below the caption view's top.
    frame.origin = {kClearX, view->frame().origin.y + kClearBelowCaption};
    clear->setFrame(frame);
  }
  loginButton_ = makeLoginButton(kLoginFrame);
  // The action holds a weak link, so the button does not keep its own panel alive.
  const auto weak = std::weak_ptr<CaptionShareView>(std::static_pointer_cast<CaptionShareView>(self()));
  setButtonAction(*loginButton_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto owner = weak.lock()) owner->loginClicked();
  });
  addSubview(loginButton_);
}

void CaptionShareView::setLoginTitle() {
  // Does nothing before createUI has made the button.
  if (loginButton_) loginButton_->setTitle(localizedText(isLogined() ? "LOGOUT" : "LOGIN"));
}

std::string CaptionShareView::caption() const {
  const auto view = textView(kCaptionField);
  return view ? view->text() : std::string();
}

void CaptionShareView::showKeyboard(bool show) {
  // Hiding goes to the base; showing puts the focus in the caption.
  if (!show) return FormShareView::showKeyboard(false);
  if (const auto view = textView(kCaptionField)) view->becomeFirstResponder();
}

void CaptionShareView::sendUpload() {
  if (!isLogined()) {
    popupAlertView(localizedText("WARNING"), localizedText("WARNING_LOGIN_MSG"), localizedText("OK"));
    return;
  }
  // uploadWork is called here on the main thread with the caption copied now.
  startUpload(uploadWork(caption()));
}

void CaptionShareView::sleepView(bool enable) {
  FormShareView::sleepView(enable);
  // The login button follows the form's other controls.
  if (loginButton_) loginButton_->setEnabled(enable);
}

void CaptionShareView::textViewDidChange(ui::TextView& view) {
  const std::string cut = firstUTF16Units(view.text(), kCaptionLimit);
  // Sets the text only when something was cut, not on every keystroke.
  if (cut.size() != view.text().size()) view.setText(cut);
}

}  // namespace quilt
