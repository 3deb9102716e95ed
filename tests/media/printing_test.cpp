// The printed page: the picture fitted within the margins of the paper, centred, embedded as JPEG, and
// the cases where no page can be made.
#include "platform/media/printing.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

gfx::ImagePtr solid(int width, int height, gfx::Orientation orientation = gfx::Orientation::Up) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.9, 0.4, 0.3);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto image = gfx::Image::fromSurface(surface, 1, orientation);
  cairo_surface_destroy(surface);
  return image;
}

class PrintPage : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("print-test-" + std::to_string(getpid()) + ".pdf")).string();
  }
  void TearDown() override { fs::remove(path_); }
  std::string pdf() {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string path_;
};

TEST_F(PrintPage, PictureFillsThePaperWithinTheMarginsTurnedUpright) {
  struct Case {
    gfx::ImagePtr image;
    media::PaperSize paper;
    const char* mediaBox;
    int width, height;  // of the embedded picture
  };
  const Case cases[] = {
      {solid(1024, 768), {595.28, 841.89}, "/MediaBox [ 0 0 595.28 841.89 ]", 1024, 768},
      {solid(300, 200, gfx::Orientation::Right), {612, 792}, "/MediaBox [ 0 0 612 792 ]", 200, 300},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(media::writePrintPdf(path_, c.image, c.paper));
    const std::string content = pdf();
    EXPECT_EQ(content.rfind("%PDF-", 0), 0u);
    EXPECT_NE(content.find(c.mediaBox), std::string::npos) << c.mediaBox;
    EXPECT_NE(content.find("/DCTDecode"), std::string::npos);
    EXPECT_NE(content.find("/Width " + std::to_string(c.width)), std::string::npos);
    EXPECT_NE(content.find("/Height " + std::to_string(c.height)), std::string::npos);
  }
}

TEST_F(PrintPage, NoPageForNoPictureTooSmallPaperOrAnUnwritablePath) {
  EXPECT_FALSE(media::writePrintPdf(path_, nullptr, {}));
  EXPECT_FALSE(media::writePrintPdf(path_, solid(10, 10), {30, 30}));
  EXPECT_FALSE(media::writePrintPdf(path_, solid(10, 10), {-612, 792}));
  EXPECT_FALSE(media::writePrintPdf(path_, solid(10, 10), {std::nan(""), 792}));
  EXPECT_FALSE(media::writePrintPdf("/nonexistent-folder/page.pdf", solid(10, 10), {}));
}

}  // namespace
