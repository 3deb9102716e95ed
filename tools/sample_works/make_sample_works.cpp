// Writes the sample works of the gallery ("Tutorials") into the bundle: finished collages of each theme,
// with balloons and stickers, made from photos drawn by sample_photos. Each work is a folder in the
// application's own gallery entry format, so opening it in the editor works like opening a saved work:
//
//   save.dat    the work's archive (Share stage, the tray's photos and the page), as the editor writes it
//   photoN.jpg  the full-size copies the tray's photos name
//   image.png   the collage, 520 pixels on the longer edge; thumb.png fitted into 150 x 150
//   meta.plist  theme, paper, pinking, photo count, quality, date, rate, title and "tutorial" YES
//
// Usage: make_sample_works BUNDLE_DIR   (writes BUNDLE_DIR/Tutorials, replacing what is there)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/work_save.h"
#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/enum_names.h"
#include "foundation/image_fitting.h"
#include "foundation/ui/image_helpers.h"
#include "model/balloon/balloon.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/property_list.h"
#include "platform/graphics/image_codecs.h"
#include "platform/host/headless/headless_host.h"
#include "tools/sample_works/sample_photos.h"
#include "tray/photo_node.h"
#include "tray/sample_work_photos.h"
#include "tray/tray_contents.h"

namespace {

namespace fs = std::filesystem;
using namespace quilt;
using sample_works::Scene;

// The tray's archive limits allow for photos and thumbnails of these sizes in the sample works.
constexpr int kWorkingEdge = kSamplePhotoWidth, kWorkingShort = kSamplePhotoHeight;
constexpr int kThumbPixels = PhotoNode::kMaxArchivedThumbEdge;
constexpr int kImageEdge = 520, kThumbBox = 150;

// Stickers by their place in the body type table.
constexpr BalloonBodyType kTwinkle = static_cast<BalloonBodyType>(28);
constexpr BalloonBodyType kSakura = static_cast<BalloonBodyType>(40);
constexpr BalloonBodyType kHeart = static_cast<BalloonBodyType>(43);
constexpr BalloonBodyType kStar = static_cast<BalloonBodyType>(45);

struct Item {
  BalloonBodyType type;
  gfx::Rect rect;  // in page points, as fractions of the page's width and height
  const char* text = nullptr;
  gfx::Color colour = gfx::Color::white();
};

struct Sample {
  const char* folder;
  const char* title;
  PhotoType photoType;
  PaperType paper;
  int layout;
  FramePinking pinking;
  gfx::Color frame;
  std::vector<Scene> photos;
  std::vector<Item> items;
};

const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = {
      {"1 Seaside",
       "Seaside",
       PhotoType::Multi,
       PaperType::Square,
       0,
       FramePinking::Wave,
       gfx::Color::fromRGB255(250, 247, 240),
       {Scene::Seaside, Scene::Sunset, Scene::Mountains, Scene::Meadow},
       {{BalloonBodyType::Speech, {0.08, 0.06, 0.42, 0.2}, "Hello, sea!"},
        {kHeart, {0.72, 0.7, 0.2, 0.2}, nullptr, gfx::Color::fromRGB255(242, 102, 90)}}},
      {"2 Garden",
       "Garden party",
       PhotoType::Multi,
       PaperType::Portrait,
       0,
       FramePinking::Zipper,
       gfx::Color::fromRGB255(47, 167, 160),
       {Scene::Garden, Scene::Meadow, Scene::Garden, Scene::Sunset, Scene::Meadow, Scene::Garden},
       {{BalloonBodyType::Thought, {0.5, 0.04, 0.44, 0.18}, "Picnic!"},
        {kSakura, {0.06, 0.74, 0.18, 0.18}, nullptr, gfx::Color::fromRGB255(246, 196, 69)}}},
      {"3 City",
       "City lights",
       PhotoType::Wide,
       PaperType::Horizontal,
       0,
       FramePinking::Cloud,
       gfx::Color::fromRGB255(28, 28, 28),
       {Scene::City, Scene::Sunset, Scene::City},
       {{BalloonBodyType::Text, {0.05, 0.05, 0.5, 0.2}, "Night out", gfx::Color::fromRGB255(246, 196, 69)},
        {kStar, {0.8, 0.6, 0.15, 0.3}, nullptr, gfx::Color::fromRGB255(111, 183, 233)}}},
      {"4 Mountains",
       "Up the hill",
       PhotoType::Single,
       PaperType::Portrait,
       0,
       FramePinking::Jigsaw,
       gfx::Color::fromRGB255(184, 138, 90),
       {Scene::Mountains},
       {{BalloonBodyType::Shout, {0.1, 0.05, 0.5, 0.2}, "We made it!"},
        {kTwinkle, {0.7, 0.72, 0.2, 0.2}, nullptr, gfx::Color::fromRGB255(242, 102, 90)}}},
  };
  return all;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make_sample_works: %s\n", what.c_str());
  std::exit(1);
}

void write(const std::string& path, std::span<const uint8_t> bytes) {
  if (auto written = core::writeFileAtomically(path, bytes); !written) fail(written.error());
}

std::vector<uint8_t> png(const gfx::ImagePtr& image) {
  if (!image) fail("an image could not be drawn");
  auto bytes = gfx::encodePNG(*image);
  if (!bytes) fail(bytes.error());
  return *bytes;
}

// The tray's photos of the sample: working image, thumbnail and the full-size copy in the folder.
std::vector<std::shared_ptr<PhotoNode>> makePhotos(const Sample& sample, const std::string& folder,
                                                   unsigned seed) {
  std::vector<std::shared_ptr<PhotoNode>> photos;
  for (size_t i = 0; i < sample.photos.size(); ++i) {
    auto image = sample_works::drawScene(sample.photos[i], seed + static_cast<unsigned>(i), kWorkingEdge,
                                         kWorkingShort);
    const std::string name = "photo" + std::to_string(i + 1) + ".jpg";
    auto jpeg = gfx::encodeJPEG(*image, 0.9);
    if (!jpeg) fail(jpeg.error());
    write(folder + "/" + name, *jpeg);
    photos.push_back(PhotoNode::initWithImageThumbnailFilepath(
        image, scaleImageToFill(image, kThumbPixels, kThumbPixels), name));
  }
  return photos;
}

std::shared_ptr<Page> makePage(const Sample& sample, const std::vector<std::shared_ptr<PhotoNode>>& photos) {
  auto tmpl = makeTemplateForPhotoType(sample.photoType, sample.paper, WallpaperSubType::IPad,
                                       static_cast<int>(photos.size()), sample.layout);
  if (!tmpl) fail(std::string(sample.folder) + ": no layout for its photos");
  auto page = Page::initWithTemplate(*tmpl, sample.photoType);
  if (page->sections().size() != photos.size())
    fail(std::string(sample.folder) + ": the layout has another cell count");
  for (size_t i = 0; i < photos.size(); ++i) {
    page->sections()[i]->changeImage(photos[i]->image());
    page->sections()[i]->setImageIndex(static_cast<int>(i));
  }
  page->setFramePinking(sample.pinking);
  page->setFrameColor(sample.frame);
  const gfx::Size size = page->calcPageRectWithInset({{0, 0}, deviceCanvasSize()}, {}).size;
  for (const Item& spec : sample.items) {
    auto item = Balloon::create(spec.type, false);
    const double width = spec.rect.width() * size.width;
    item->setBodyRect({spec.rect.minX() * size.width, spec.rect.minY() * size.height, width,
                       item->isSticker() ? width : spec.rect.height() * size.height});
    // A plain text item shows its colour in its letters; balloons and stickers in their bodies.
    const bool plainText = spec.type == BalloonBodyType::Text;
    item->setBodyColor(plainText ? gfx::Color::white() : spec.colour);
    item->setEdgeColor(item->isSticker() ? gfx::Color::white() : gfx::Color::black());
    item->setEdgeVisible(!plainText);
    item->setTextColor(plainText ? spec.colour : gfx::Color::black());
    item->setAlpha(1.0);
    item->setFontName("MarkerFelt-Thin");
    if (spec.text) {
      item->setText(std::string(spec.text));
      item->updateText();
    }
    page->items().push_back(item);
  }
  return page;
}

core::Dictionary metaFor(const Sample& sample, const Page& page) {
  return core::Dictionary{
      {"theme", core::Value(themeNameForPhotoType(sample.photoType))},
      {"type", core::Value(paperNameForPhotoType(sample.photoType, sample.paper, WallpaperSubType::IPad))},
      {"pinking", core::Value(std::string(enumName(sample.pinking)))},
      {"photos", core::Value(int64_t{page.getEffectiveImageCount()})},
      {"quality", core::Value(true)},
      {"date", core::Value("2013.05.01")},
      {"rate", core::Value(int64_t{0})},
      {"title", core::Value(std::string(sample.title))},
      {"tutorial", core::Value(true)},
  };
}

void makeSample(const Sample& sample, const std::string& folder, unsigned seed) {
  // Another type's tray of sample-size photos could be more than a tray's archive may hold.
  if (!sampleWorksUsePhotoType(sample.photoType))
    fail(std::string(sample.folder) + ": a photo type not in kSampleWorkPhotoTypes");
  fs::create_directories(folder);
  const auto photos = makePhotos(sample, folder, seed);
  auto page = makePage(sample, photos);

  auto tray = std::make_shared<TrayContents>();
  tray->setPhotos(photos);
  tray->setPhotoType(sample.photoType);
  tray->setPaperType(sample.paper);
  auto snapshot = snapshotOfWork(EditorStage::Share, sample.photoType, *tray, page);
  if (!snapshot) fail(snapshot.error());
  if (auto saved = doSave(folder + "/save.dat", *snapshot); !saved) fail(saved.error());

  auto image = Page::pageWithPage(*page)->makeImageWithEdgeSize(kImageEdge, nullptr, true);
  write(folder + "/image.png", png(image));
  write(folder + "/thumb.png", png(scaleImageToFit(image, kThumbBox, kThumbBox)));
  auto meta = core::serializePropertyList(core::Value(metaFor(sample, *page)), core::PropertyListFormat::Xml);
  if (!meta) fail(meta.error());
  write(folder + "/meta.plist", *meta);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_works BUNDLE_DIR\n");
    return 2;
  }
  const fs::path out = fs::path(argv[1]) / "Tutorials";
  // The tray's copies live in a scratch home while the works are made.
  std::string scratch = (fs::temp_directory_path() / "sample-works-XXXXXX").string();
  if (!mkdtemp(scratch.data())) fail("no scratch folder");
  setenv("XDG_DATA_HOME", scratch.c_str(), 1);
  if (!core::ensureHomeDirectories()) fail("no application home");
  {
    host::HeadlessHost host(2, 480);
    ScopedAppState state(AppState{.retinaDisplay = true});
    buildTemplateCatalogue();
    std::error_code ec;
    fs::remove_all(out, ec);
    unsigned seed = 7;
    for (const Sample& sample : samples()) {
      makeSample(sample, (out / sample.folder).string(), seed);
      seed += 100;
    }
    releaseTemplateCatalogue();
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return 0;
}
