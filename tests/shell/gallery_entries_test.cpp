// Gallery folders are outside input: broken, hostile or half-written entries are read safely, shown
// without what is missing, and never crash the gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/album_images.h"
#include "shell/album_meta.h"
#include "tests/shell/gallery_fixture.h"

namespace {

using shell_test::GalleryTest;

// Makes a complete work and then overwrites only its meta.plist with the given text, so only the
// meta differs between cases.
std::string writeRawMeta(int n, const std::string& text) {
  const std::string folder = shell_test::makeWork(n);
  shell_test::writeBytes(folder + "/meta.plist", std::vector<uint8_t>(text.begin(), text.end()));
  return folder;
}

// Wraps a body in the XML header and the plist element, so each case gives only what lies inside.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

TEST_F(GalleryTest, MetaValuesOfTheWrongTypeOrSizeReadAsAbsentOrInRange) {
  struct Case {
    const char* what;
    std::string body;
    bool readable;
    std::string title;
    int rate;
    bool tutorial;
  };
  // A value of the wrong type reads as absent: empty title, rate 0, tutorial false. The whole meta
  // stays readable in that case. A rate out of range is clamped into 0 to 5, so the largest
  // integer gives 5 and -4 gives 0. The real 4.7 gives 4, and NaN gives 0. Only a root that is no
  // dictionary or text that does not parse makes the read fail.
  const Case cases[] = {
      {"a plain entry",
       "<dict><key>title</key><string>Sea</string><key>rate</key><integer>3</integer></dict>", true, "Sea", 3,
       false},
      {"a rate far too large", "<dict><key>rate</key><integer>9223372036854775807</integer></dict>", true, "",
       5, false},
      {"a negative rate", "<dict><key>rate</key><integer>-4</integer></dict>", true, "", 0, false},
      {"a real rate", "<dict><key>rate</key><real>4.7</real></dict>", true, "", 4, false},
      {"a rate that is not a number", "<dict><key>rate</key><real>nan</real></dict>", true, "", 0, false},
      {"a title that is a number", "<dict><key>title</key><integer>12</integer></dict>", true, "", 0, false},
      {"a rate that is text", "<dict><key>rate</key><string>5</string></dict>", true, "", 0, false},
      {"tutorial as an array", "<dict><key>tutorial</key><array/></dict>", true, "", 0, false},
      {"an array instead of a dictionary", "<array><string>x</string></array>", false, "", 0, false},
      {"a broken list", "<dict><key>title</key><string>Sea</dict>", false, "", 0, false},
      {"text that is no property list", std::string(200, '['), false, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case overwrites the meta of work 0.
    const std::string folder = writeRawMeta(0, plist(c.body));
    const auto meta = quilt::readAlbumMeta(folder);
    // ASSERT so that a wrong readability stops this case before fields of an absent meta are
    // compared.
    ASSERT_EQ(meta.has_value(), c.readable);
    if (!meta) continue;
    EXPECT_EQ(meta->title, c.title);
    EXPECT_EQ(meta->rate, c.rate);
    EXPECT_EQ(meta->tutorial, c.tutorial);
  }
}

TEST_F(GalleryTest, AHugeOrDeeplyNestedMetaIsRefused) {
  std::string nested;
  // One hundred opening tags and then one hundred closing ones: the text is well formed, so the
  // refusal comes from the depth alone.
  for (int i = 0; i < 100; ++i) nested += "<array>";
  for (int i = 0; i < 100; ++i) nested += "</array>";
  const std::string deep = writeRawMeta(0, plist(nested));
  EXPECT_FALSE(quilt::readAlbumMeta(deep));
  const std::string big = writeRawMeta(
      1, plist("<dict><key>title</key><string>" + std::string(100000, 'a') + "</string></dict>"));
  EXPECT_FALSE(quilt::readAlbumMeta(big));
  // A folder named meta.plist is not a file to read.
  const std::string folder = shell_test::makeWork(2);
  std::filesystem::remove(folder + "/meta.plist");
  // A directory takes the place of the file under the same name.
  std::filesystem::create_directory(folder + "/meta.plist");
  EXPECT_FALSE(quilt::readAlbumMeta(folder));
}

TEST_F(GalleryTest, PicturesThatAreNotPngOrTooLargeAreNotDecoded) {
  const std::string folder = shell_test::makeWork(0);
  const std::string path = folder + "/image.png";
  // makeWork draws its picture at 260 x 200, which pngPixelSize reads back.
  EXPECT_EQ(quilt::pngPixelSize(path), (gfx::Size{260, 200}));
  EXPECT_TRUE(quilt::loadAlbumImage(path, quilt::kAlbumImageMaxEdge));

  // A header that claims 60000 x 60000 pixels over a few bytes.
  std::vector<uint8_t> claim = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                                'R',  0,   0,   0xea, 0x60, 0,    0,    0xea, 0x60, 8, 6, 0,  0,   0};
  shell_test::writeBytes(path, claim);
  // pngPixelSize goes by the header alone, so it reports the claimed size even though no pixel
  // data follows; loadAlbumImage refuses the picture.
  EXPECT_EQ(quilt::pngPixelSize(path), (gfx::Size{60000, 60000}));
  EXPECT_FALSE(quilt::loadAlbumImage(path, quilt::kAlbumImageMaxEdge));

  // Empty bytes, a bare signature, another format's header and zeros: none of them gives a size or
  // an image.
  for (const std::string& junk : {std::string(""), std::string("\x89PNG"),
                                  std::string("GIF89a....................."), std::string(40, '\0')}) {
    shell_test::writeBytes(path, std::vector<uint8_t>(junk.begin(), junk.end()));
    EXPECT_FALSE(quilt::pngPixelSize(path));
    EXPECT_FALSE(quilt::loadAlbumImage(path, quilt::kAlbumImageMaxEdge));
  }
  // A real header over data cut short.
  auto whole = shell_test::picturePNG(50, 50, gfx::Color::black());
  // Half of a real PNG keeps its header but loses the rest of its data.
  whole.resize(whole.size() / 2);
  shell_test::writeBytes(path, whole);
  EXPECT_FALSE(quilt::loadAlbumImage(path, quilt::kAlbumImageMaxEdge));
}

// Pages run newest first, so page i shows work 4 - i.
TEST_F(GalleryTest, BrokenEntriesGetPagesWithoutWhatIsMissing) {
  // 0: no meta; 1: no image; 2: a broken image and thumbnail; 3: an empty folder; 4: a whole work.
  std::filesystem::remove(shell_test::makeWork(0) + "/meta.plist");
  std::filesystem::remove(shell_test::makeWork(1, "No picture") + "/image.png");
  const std::string broken = shell_test::makeWork(2, "Broken");
  shell_test::writeBytes(broken + "/image.png", {1, 2, 3});
  shell_test::writeBytes(broken + "/thumb.png", {1, 2, 3});
  // Work 3 is only the folder, with no files in it.
  std::filesystem::create_directories(shell_test::workFolder(3));
  shell_test::makeWork(4, "Whole", 1);
  openGallery();
  waitForLoader();
  // The empty folder still counts as a work.
  ASSERT_EQ(album->list().workCount(), 5);
  const auto& pages = album->pages();
  // Newest first: index 0 is work 4.
  EXPECT_TRUE(pages[0]->currentImage());
  // Page 1 is work 3, the empty folder: no image and no title label. Page 3 is work 1, which has
  // its meta and so a title but no picture.
  EXPECT_FALSE(pages[1]->currentImage());
  EXPECT_FALSE(pages[1]->viewWithTag(quilt::AlbumController::kTitleLabelTag));
  EXPECT_FALSE(pages[2]->currentImage());
  EXPECT_FALSE(pages[3]->currentImage());
  EXPECT_TRUE(pages[3]->viewWithTag(quilt::AlbumController::kTitleLabelTag));
  // Page 4 is work 0, without meta, so it has no stars.
  EXPECT_FALSE(pages[4]->viewWithTag(quilt::AlbumController::kRateViewTag));
  // Their panels open and close too.
  for (int i = 0; i < 5; ++i) {
    // Every panel must open, even for the empty folder and the one without meta. The one-second
    // advance lets each close finish before the next opens.
    ASSERT_TRUE(openPanel(i)) << i;
    album->backPanel()->saveAndClose();
    host.advance(1);
  }
}

}  // namespace
