// A work in progress for the save, render and gallery tests: a photo tray holding synthetic photos and a
// page of a catalogue layout whose cells show them, on the headless retina phone.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/work_save.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/host/headless/headless_host.h"
#include "tests/model/drawing/drawing_test_support.h"
#include "tray/photo_node.h"
#include "tray/tray_contents.h"

namespace quilt::testing {

class WorkFixture : public ::testing::Test {
 protected:
  WorkFixture() : host_(2, 480) {
    buildTemplateCatalogue();
    registerPageArchiveClasses();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~WorkFixture() override {
    releaseTemplateCatalogue();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A file in the test's own scratch folder.
  std::string path(const std::string& name = "save.dat") const { return (folder_ / name).string(); }

  // A tray of `count` photos of the given size, each with its own colours (no copies on disk).
  static std::shared_ptr<TrayContents> trayWithPhotos(int count, int width = 120, int height = 90) {
    auto tray = std::make_shared<TrayContents>();
    std::vector<std::shared_ptr<PhotoNode>> photos;
    for (int i = 0; i < count; ++i) {
      auto image = syntheticPhoto(width, height, i * 0.9);
      photos.push_back(
          PhotoNode::initWithImageThumbnailFilepath(image, syntheticPhoto(40, 30, i * 0.9), std::nullopt));
    }
    tray->setPhotos(std::move(photos));
    return tray;
  }

  // A page of the catalogue's first layout for `cells` photos of the type, cell i showing tray photo
  // indexes[i] (-1: none).
  static std::shared_ptr<Page> pageShowing(const TrayContents& tray, const std::vector<int>& indexes,
                                           PhotoType type = PhotoType::Multi) {
    auto tmpl = makeTemplateForPhotoType(type, PaperType::Square, WallpaperSubType::IPad,
                                         static_cast<int>(indexes.size()), 0);
    EXPECT_TRUE(tmpl.has_value());
    if (!tmpl) return nullptr;
    auto page = pageOf(*tmpl, type);
    const auto images = tray.getImages();
    for (size_t i = 0; i < indexes.size(); ++i) {
      const int index = indexes[i];
      page->sections()[i]->setImageIndex(index);
      if (index >= 0) page->sections()[i]->changeImage(images[static_cast<size_t>(index)]);
    }
    return page;
  }

  host::HeadlessHost host_;
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("work-test-" + std::to_string(getpid()));
};

}  // namespace quilt::testing
