// Can a person read the text of every stored capture? Each capture the tests compare against
// (tests/fixtures/**/*.png) either has the boxes of its text beside it (<name>.text, written by the
// capture code when the capture is written: see pixel_compare.h and text_sidecar.h) or is listed below
// as holding no text of the program's own, with the reason. Every box must have a contrast of 4.5:1 with
// its background (3:1 for large text), show whole, and keep clear of the other texts.
//
// Two lists beside this file keep what is not done yet in view, and both are held exact: a capture in
// captures_awaiting_text_boxes.txt has no boxes yet (its test program has not written its captures since
// boxes were kept: QUILT_UPDATE_FIXTURES=1 writes them, then its line goes); a line of
// readability_findings_open.txt ("capture<TAB>text<TAB>fault") is a fault found and not mended yet. A
// listed capture that now has boxes, a listed fault no longer found, and any fault not listed all fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/graphics/text_marks.h"
#include "tests/graphics/readability.h"

namespace {

namespace fs = std::filesystem;

// Stored images that are no capture of the program's screens or views: their text, if any, is not the
// program's to make readable. Paths relative to tests/fixtures; a path ending in '/' covers the folder.
struct NoScreenText {
  const char* path;
  const char* reason;
};
const char* const kUsersCollage =
    "the collage, its balloons, stickers and exports as the page draws them, without a screen: the words on "
    "them are the user's, in the fonts and colours the user chose";
const NoScreenText kNoScreenText[] = {
    {"graphics/", "drawing primitives, codecs and hostile images, drawn without a screen"},
    {"camera/frames/", "pictures the fake camera hands out, input to the tests"},
    {"tray/photos/", "photos the tests import, input to the tests"},
    {"model/drawing/", kUsersCollage},
    {"model/exports/", kUsersCollage},
    {"model/balloon/balloons_japanese.png", kUsersCollage},
    {"model/balloon/balloons_latin.png", kUsersCollage},
    {"model/balloon/body_shadows.png", kUsersCollage},
    {"model/balloon/handles_rotating.png", kUsersCollage},
    {"model/balloon/handles_tail.png", kUsersCollage},
    {"model/balloon/icon_0.png", kUsersCollage},
    {"model/balloon/icon_1.png", kUsersCollage},
    {"model/balloon/icon_43_retina.png", kUsersCollage},
    {"model/balloon/icon_45_retina_outlined.png", kUsersCollage},
    {"model/balloon/icon_68_outlined.png", kUsersCollage},
    {"model/balloon/tails.png", kUsersCollage},
    {"model/balloon/text_shadows.png", kUsersCollage},
    {"ui/compositor_layer_effects.png",
     "a crop of the screen showing shapes only, which keeps no text boxes"},
    {"app/gallery_panel.png",
     "a crop of the screen, which keeps no text boxes; the same panel is checked whole in "
     "shell/gallery_panel"},
};

bool covers(const std::string& pattern, const std::string& name) {
  return pattern.back() == '/' ? name.rfind(pattern, 0) == 0 : name == pattern;
}

// The lines of a list beside this file, without empty lines and '#' comments.
std::vector<std::string> listLines(const char* file) {
  std::vector<std::string> lines;
  std::ifstream in(fs::path(QUILT_SOURCE_DIR) / "tests" / "graphics" / file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// A finding as the open list writes it: the fault's kind is its first words after the box.
std::string findingLine(const std::string& capture, const readability::Finding& f) {
  std::string kind = "contrast";
  if (f.fault.find(" is cut off") != std::string::npos) kind = "cut";
  if (f.fault.find(" overlaps ") != std::string::npos) kind = "overlap";
  if (f.fault.find(" runs into ") != std::string::npos) kind = "runs into";
  if (f.fault.find(" lies outside") != std::string::npos) kind = "outside";
  return capture + "\t" + f.box->text + "\t" + kind;
}

struct Surface {
  cairo_surface_t* s;
  explicit Surface(const fs::path& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Surface() { cairo_surface_destroy(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
};

TEST(CaptureReadability, ContrastOfKnownColours) {
  struct Case {
    double r1, g1, b1, r2, g2, b2, ratio;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 1, 1, 21.0},                                   // black on white
      {1, 1, 1, 1, 1, 1, 1.0},                                    // no contrast
      {0x76 / 255.0, 0x76 / 255.0, 0x76 / 255.0, 1, 1, 1, 4.54},  // the lightest grey that reads on white
      {1, 0, 0, 1, 1, 1, 4.0},                                    // pure red on white
      {0, 0, 1, 0, 0, 0, 2.44},                                   // pure blue on black
  };
  for (const Case& c : cases) {
    const double ratio = gfx::contrastRatio(gfx::relativeLuminance(c.r1, c.g1, c.b1),
                                            gfx::relativeLuminance(c.r2, c.g2, c.b2));
    EXPECT_NEAR(ratio, c.ratio, 0.01) << c.r1 << "," << c.g1 << "," << c.b1;
  }
}

TEST(CaptureReadability, LargeTextNeedsLess) {
  text_sidecar::Box box;
  const struct {
    double size;
    bool bold;
    double required;
  } cases[] = {{12, false, 4.5}, {18.5, true, 3.0}, {18.5, false, 4.5}, {23.9, false, 4.5}, {24, false, 3.0}};
  for (const auto& c : cases) {
    box.size = c.size;
    box.bold = c.bold;
    EXPECT_EQ(readability::requiredContrast(box), c.required) << c.size << (c.bold ? " bold" : "");
  }
}

// Text drawn for real at 2x, its marks turned into boxes, measured on the pixels: the measure comes out
// near the colours' own contrast, and a clip through the text marks it cut.
TEST(CaptureReadability, MeasuresDrawnText) {
  struct Case {
    gfx::Color text, background;
    double fontSize;
    bool clipped;
  };
  const Case cases[] = {
      {gfx::Color::black(), gfx::Color::white(), 12, false},
      {gfx::Color::fromRGB255(0x80, 0x80, 0x80), gfx::Color::fromRGB255(0x70, 0x70, 0x70), 14, false},
      {gfx::Color::white(), gfx::Color::fromRGB255(0xB4, 0xB4, 0xB4), 17, false},
      {gfx::Color::fromRGB255(0x99, 0x80, 0x33), gfx::Color::black(), 12, true},
  };
  gfx::setTextMarking(true);
  for (const Case& c : cases) {
    gfx::ImageContext image({160, 40}, 2);
    gfx::Context& context = image.context();
    context.setFillColor(c.background);
    context.fillRect({0, 0, 160, 40});
    if (c.clipped) context.clipToRect({0, 0, 160, 12});
    gfx::TextPaint paint;
    paint.fill = c.text;
    gfx::drawText(context, "Readable", {10, 8}, *gfx::Font::systemFont(c.fontSize), paint);
    gfx::ImagePtr drawn = image.takeImage();
    const gfx::TextMarksPtr marks = gfx::textMarksOf(*drawn);
    ASSERT_TRUE(marks);
    ASSERT_EQ(marks->size(), 1u);
    const auto boxes = text_sidecar::boxesOf(*marks);
    EXPECT_EQ(boxes[0].text, "Readable");
    EXPECT_EQ(boxes[0].cut, c.clipped);
    const auto measured = readability::measure(drawn->surface(), boxes[0]);
    ASSERT_TRUE(measured);
    const double expected =
        gfx::contrastRatio(gfx::relativeLuminance(c.text.r, c.text.g, c.text.b),
                           gfx::relativeLuminance(c.background.r, c.background.g, c.background.b));
    EXPECT_NEAR(measured->ratio, expected, expected * 0.1) << boxes[0].text << " size " << c.fontSize;
  }
  gfx::setTextMarking(false);
}

TEST(CaptureReadability, FindsWordsRunTogetherAndOverlapping) {
  Surface white(fs::path(QUILT_FIXTURE_DIR) / "graphics" / "gradients.png");
  ASSERT_TRUE(white.ok());
  auto box = [](int x, int y, int w, int h, const char* text) {
    text_sidecar::Box b;
    b.x = x, b.y = y, b.width = w, b.height = h, b.size = 30, b.text = text;
    return b;
  };
  struct Case {
    text_sidecar::Box a, b;
    const char* fault;  // a word of the finding, or empty for none
  };
  const Case cases[] = {
      {box(0, 0, 40, 20, "Theme"), box(41, 2, 40, 20, "Photos"), "runs into"},
      {box(0, 0, 40, 20, "Theme"), box(46, 2, 40, 20, "Photos"), ""},
      {box(0, 0, 40, 20, "Title"), box(20, 10, 40, 20, "Cover"), "overlaps"},
      {box(0, 0, 40, 20, "Line one"), box(0, 18, 40, 20, "Line two"), ""},
  };
  for (const Case& c : cases) {
    text_sidecar::Sidecar sidecar;
    sidecar.scale = 2;
    sidecar.boxes = {c.a, c.b};
    bool found = false;
    for (const auto& f : readability::check(white.s, sidecar))
      if (*c.fault != 0 && f.fault.find(c.fault) != std::string::npos)
        found = true;
      else if (f.fault.find("runs into") != std::string::npos ||
               f.fault.find("overlaps") != std::string::npos)
        ADD_FAILURE() << "unexpected: " << f.fault;
    EXPECT_EQ(found, *c.fault != 0) << c.a.text << " / " << c.b.text;
  }
}

// The sweep: every capture covered, every box readable.
TEST(CaptureReadability, EveryStoredCaptureReads) {
  const fs::path root = QUILT_FIXTURE_DIR;
  const std::vector<std::string> awaiting = listLines("captures_awaiting_text_boxes.txt");
  const std::vector<std::string> open = listLines("readability_findings_open.txt");
  std::set<std::string> openLeft(open.begin(), open.end());
  std::vector<std::string> faults;
  std::string unlisted;  // the faults found as the open list writes them
  int captures = 0, boxes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    const fs::path sidecarPath = text_sidecar::pathFor(entry.path());
    if (entry.path().extension() == ".text") {
      if (!fs::exists(fs::path(entry.path()).replace_extension(".png")))
        faults.push_back(relative + ": text boxes of no capture");
      continue;
    }
    if (entry.path().extension() != ".png") continue;
    ++captures;
    const std::string name = relative.substr(0, relative.size() - 4);
    const bool listed = std::any_of(std::begin(kNoScreenText), std::end(kNoScreenText),
                                    [&](const NoScreenText& n) { return covers(n.path, relative); });
    const bool waiting = std::find(awaiting.begin(), awaiting.end(), name) != awaiting.end();
    const auto sidecar = text_sidecar::read(sidecarPath);
    if (!sidecar) {
      if (fs::exists(sidecarPath))
        faults.push_back(name + ": its text boxes file is malformed");
      else if (!listed && !waiting)
        faults.push_back(name +
                         ": no text boxes beside it and not listed as showing no text of the program's");
      continue;
    }
    if (listed) faults.push_back(name + ": listed as showing no text, yet its text boxes were written");
    if (waiting)
      faults.push_back(name + ": has its text boxes now; take it off captures_awaiting_text_boxes.txt");
    Surface image(entry.path());
    if (!image.ok()) {
      faults.push_back(name + ": unreadable PNG");
      continue;
    }
    for (const auto& finding : readability::check(image.s, *sidecar)) {
      const std::string line = findingLine(name, finding);
      if (std::find(open.begin(), open.end(), line) != open.end()) {
        openLeft.erase(line);
        continue;
      }
      faults.push_back(name + ": " + finding.fault);
      unlisted += line + "\n";
    }
    boxes += static_cast<int>(sidecar->boxes.size());
  }
  for (const auto& line : openLeft)
    faults.push_back("no longer found, take it off readability_findings_open.txt: " + line);
  EXPECT_GT(captures, 0);
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults in " << captures << " captures (" << boxes
                              << " text boxes):\n"
                              << all << "\nThe faults found, as readability_findings_open.txt lists them:\n"
                              << unlisted;
}

}  // namespace
