// Every service form in every language the settings offer: the text a post starts with is that language's
// "Created with Quiltorama" (nothing names a phone), and every caption shows whole at a size that reads
// beside the others: no word split between lines, no line left out, no letter cut off, no caption shrunk far
// below the form's caption size, and no caption running into the control beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "platform/graphics/text.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/screen.h"
#include "share/form/default_caption.h"
#include "share/services/blogger.h"
#include "share/services/egloos.h"
#include "share/services/facebook_graph.h"
#include "share/services/fc2.h"
#include "share/services/flickr.h"
#include "share/services/legacy_tumblr.h"
#include "share/services/me2day.h"
#include "share/services/myspace.h"
#include "share/services/naver.h"
#include "share/services/picasa.h"
#include "share/services/posterous.h"
#include "share/services/renren.h"
#include "share/services/tistory.h"
#include "share/services/tumblr2.h"
#include "share/services/twitter.h"
#include "share/services/weibo.h"
#include "share/services/wordpress.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::FormShareView;

// One entry per form: the name used in the failure trace, a factory that builds the form at a
// given frame over a given database path, and whether exactly one of its texts must be the
// localized "Created with" text.
struct Service {
  const char* name;
  std::function<std::shared_ptr<FormShareView>(const gfx::Rect&, const std::string&)> make;
  bool startsWithCreatedWith;  // the album service's one text is the photo's title
};

// The lambda captures nothing, so every entry builds its form the same way through
// ShareView::create<View>; only entries passing false expect no "Created with" text.
template <class View>
Service service(const char* name, bool startsWithCreatedWith = true) {
  return {name,
          [](const gfx::Rect& frame, const std::string& database) -> std::shared_ptr<FormShareView> {
            return quilt::ShareView::create<View>(frame, database);
          },
          startsWithCreatedWith};
}

// Built once, on the first call, and reused for every language; Myspace is the one entry passing
// false.
const std::vector<Service>& everyForm() {
  static const std::vector<Service> services = {
      service<quilt::Wordpress>("WordPress"),
      service<quilt::Tistory>("Tistory"),
      service<quilt::FC2>("FC2"),
      service<quilt::Naver>("Naver"),
      service<quilt::Egloos>("Egloos"),
      service<quilt::Posterous>("Posterous"),
      service<quilt::Blogger>("Blogger"),
      service<quilt::Picasa>("Picasa"),
      service<quilt::Flickr>("Flickr"),
      service<quilt::Tumblr2>("Tumblr"),
      service<quilt::Tumblr>("Tumblr (password)"),
      service<quilt::Twitter>("Twitter"),
      service<quilt::FacebookGraph>("Facebook"),
      service<quilt::Me2Day>("Me2Day"),
      service<quilt::Weibo>("Weibo"),
      service<quilt::RenRen>("RenRen"),
      service<quilt::Myspace>("Myspace", false),
  };
  return services;
}

// The texts of the form's fields and text views.
std::vector<std::string> fieldTexts(const ui::View& view) {
  // Walks the whole subview tree depth first, taking a view's own field or text view text before
  // its children's texts, so text in nested containers counts as well.
  std::vector<std::string> texts;
  for (const auto& subview : view.subviews()) {
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(subview)) texts.push_back(field->text());
    if (auto textView = std::dynamic_pointer_cast<ui::TextView>(subview)) texts.push_back(textView->text());
    for (const auto& text : fieldTexts(*subview)) texts.push_back(text);
  }
  return texts;
}

// Single-line captions may shrink by at most 2 points: a fitted font of 9.5 fails, 10 passes.
constexpr double kSmallestCaptionSize = 10;  // the form's captions are 12 points

// Deleting the database file before each test keeps a stored login from an earlier run from
// filling the fields; the language override is cleared afterwards so later tests read the default
// language.
struct FormLanguages : share_test::HeadlessShareScreen {
  std::string database = share_test::scratchRoot() + "/form-languages.sqlite";
  void SetUp() override { std::filesystem::remove(database); }
  void TearDown() override {
    quilt::setLanguageOverride(std::nullopt);
    HeadlessShareScreen::TearDown();
  }
};

TEST_F(FormLanguages, FirstTextsAreTheLanguagesAndCaptionsShowWhole) {
  for (const char* language : quilt::kLanguageCodes) {
    quilt::setLanguageOverride(std::string(language));
    // Read after the override is set, so it is the text the forms built below should hold.
    const std::string createdWith = quilt::localizedText("Created with Quiltorama");
    // Only French is pinned to an exact string, showing that the lookup follows the override
    // rather than the default language.
    if (std::string(language) == "fr") {
      EXPECT_EQ(createdWith, "Cr\u00e9\u00e9 avec Quiltorama");
    }
    for (const Service& service : everyForm()) {
      SCOPED_TRACE(std::string(language) + " " + service.name);
      const auto view = service.make(ui::Screen::main().bounds(), database);
      window->addSubview(view);
      // Lets pending work and layout finish before the texts and frames are read.
      host.runPending();

      const std::vector<std::string> texts = fieldTexts(*view);
      // Counts matches across every field and text view, so the text must appear exactly once, not
      // merely somewhere.
      EXPECT_EQ(std::count(texts.begin(), texts.end(), createdWith), service.startsWithCreatedWith ? 1 : 0);
      for (const std::string& text : texts) EXPECT_EQ(text.find("iPhone"), std::string::npos) << text;

      for (const quilt::FormField& field : view->layout().fields) {
        const auto caption = view->captionLabel(field.name);
        // Fields without a caption are skipped.
        if (!caption) continue;
        SCOPED_TRACE(caption->text());
        const gfx::FontPtr font = caption->fittedFont();
        const double width = caption->bounds().width();
        if (caption->numberOfLines() == 1) {
          const double textWidth = gfx::textSize(caption->text(), *font).width;
          // The 0.5 allows for rounding: in a caption 80 points wide, text up to 80.5 points
          // passes.
          EXPECT_LE(textWidth, width + 0.5) << "cut off";
          EXPECT_GE(font->size(), kSmallestCaptionSize);
          // Left-aligned: its words end before the control beside it starts (a text view's words start 8
          // points inside it).
          const auto control = view->textField(field.name)
                                   ? std::static_pointer_cast<ui::View>(view->textField(field.name))
                                   : std::static_pointer_cast<ui::View>(view->textView(field.name));
          // Only a control starting right of the caption's left edge sits beside it; a control at
          // or left of that edge is not checked.
          if (control && control->frame().minX() > caption->frame().minX()) {
            // For a text view the words begin 8 points in, so the caption may reach that far: a
            // control at x 100 gives a limit of 108.
            const double textStart = control->frame().minX() + (view->textView(field.name) ? 8 : 0);
            EXPECT_LE(caption->frame().minX() + textWidth, textStart) << "runs into its field";
          }
        } else {
          // Multi-line captions are rewrapped at their own width with word wrapping, and the
          // result must fit both the line count and the height.
          const gfx::WrappedText wrapped =
              gfx::wrapText(caption->text(), *font, width, gfx::LineBreakMode::WordWrap);
          EXPECT_FALSE(wrapped.breaksWords) << "a word split between lines";
          EXPECT_LE(static_cast<int>(wrapped.lines.size()), caption->numberOfLines());
          EXPECT_LE(wrapped.size.height, caption->bounds().height() + 0.5);
          EXPECT_GE(font->size(), quilt::FormShareView::kCaptionMinimumFontSize);
        }
      }
      // Removed before the next form is added so the window holds one form at a time.
      view->removeFromSuperview();
    }
  }
}

}  // namespace
