// A server's words in an alert: short ones exactly as written, long ones cut at a character's edge to a
// part that the alert shows whole on the smaller screen, its button within reach.
#include "share/kit/alert_text.h"

#include <gtest/gtest.h>

#include "foundation/ui/alerts.h"
#include "share/kit/text_length.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::kAlertTextCharacters;
using quilt::kAlertTextLines;
using quilt::readableAlertText;

// Concatenates piece the given number of times; zero times gives "".
std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(AlertText, ShortTextsStayAsTheyAreAndLongOnesAreCut) {
  const std::string ellipsis = "\u2026";
  const std::string korean = "\xED\x8C\xA8";  // one character of three bytes
  // Exactly the character limit, so it stays whole. One more character is cut and gets the
  // ellipsis.
  const std::string atLimit = repeated("a", kAlertTextCharacters);
  const std::string sixLines = repeated("line\n", kAlertTextLines - 1) + "last";
  // Lengths are counted in characters, not bytes: 300 three-byte characters are cut to
  // kAlertTextCharacters whole ones. Blanks before the cut are dropped before the ellipsis. The
  // page is cut after as many lines as allowed, and the newline ending the last kept line is
  // dropped too.
  const struct {
    const char* name;
    std::string text, shown;
  } cases[] = {
      {"empty", "", ""},
      {"a fault string", "Error: login failed", "Error: login failed"},
      {"a few lines", "Invalid entry:\n  no photo\n", "Invalid entry:\n  no photo\n"},
      {"as long as allowed", atLimit, atLimit},
      {"one character more", atLimit + "b", atLimit + ellipsis},
      {"characters of several bytes", repeated(korean, 300),
       repeated(korean, kAlertTextCharacters) + ellipsis},
      {"as many lines as allowed", sixLines, sixLines},
      {"one line more", sixLines + "\nmore", sixLines + ellipsis},
      {"blanks before the cut", repeated("word ", 39) + "word" + repeated(" ", 20),
       repeated("word ", 39) + "word" + ellipsis},
      {"a page",
       "<html>\n<head>\n<title>Error 500</title>\n</head>\n<body>\n<h1>Internal</h1>\n<p>x</p>\n</body>",
       "<html>\n<head>\n<title>Error 500</title>\n</head>\n<body>\n<h1>Internal</h1>" + ellipsis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = readableAlertText(c.text);
    EXPECT_EQ(shown, c.shown);
    // At most the limit plus one, the ellipsis.
    EXPECT_LE(quilt::characterCount(shown), kAlertTextCharacters + 1);
  }
}

struct AlertOfServerText : share_test::HeadlessShareScreen {};

// Whatever the server wrote, the cut text's alert fits the 480-point screen with its button.
TEST_F(AlertOfServerText, TheCutTextsAlertFitsTheScreen) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"words", repeated("The photo could not be stored. ", 200'000)},
      {"one long word", repeated("x", 100'000)},
      {"wide characters", repeated("\xE5\x86\x99\xE7\x9C\x9F", 50'000)},
      {"short lines", repeated("a\n", 50'000)},
      {"wide lines", repeated(repeated("\xE5\x86\x99", 30) + "\n", 1'000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each text is hundreds of thousands of characters before cutting. Advancing half a second
    // lets the alert appear before its frame is measured.
    quilt::showAlert(0, "ERROR", readableAlertText(c.text), nullptr, std::nullopt);
    host.advance(0.5);
    const auto alert = share_test::findAlert(window);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(window->bounds().contains(alert->frame())) << alert->frame().size.height;
    // Dismissing and advancing again clears the alert, so the next case finds its own alert.
    alert->dismissWithClickedButtonIndex(0, false);
    host.advance(0.5);
  }
}

}  // namespace
