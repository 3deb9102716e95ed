// What the program keeps beside its screens has one owner that ends it in order: the camera is looked for
// once and shared, and closing lets go of what the sources hold open, of the camera and of the sound
// output, so that none of it outlives what it uses at the end of the run.
#include "shell/program_services.h"

#include <gtest/gtest.h>

#include "tests/tray/fake_camera.h"

namespace quilt {
namespace {

// What a source keeps while its panel is open.
struct OpenPanel {};

TEST(ProgramServicesTest, ClosingLetsGoOfWhatItKeepsAndTheCameraIsLookedForOnce) {
  int lookedFor = 0;
  std::weak_ptr<media::Camera> camera;
  ProgramServices services([&] {
    ++lookedFor;
    auto found = std::make_shared<tray_test::FakeCamera>();
    camera = found;
    return found;
  });
  EXPECT_EQ(lookedFor, 0) << "no camera is looked for before something asks";
  const CameraProvider provider = services.camera();
  auto first = provider();
  EXPECT_EQ(provider(), first);
  EXPECT_EQ(services.camera()(), first);
  EXPECT_EQ(lookedFor, 1);

  auto panel = std::make_shared<OpenPanel>();
  const std::weak_ptr<OpenPanel> openPanel = panel;
  services.photoSources()->add(PhotoSourceType::WiFi, [panel](BrowseViewController&) {});
  services.photoSources()->setDirectCamera([camera = first](BrowseViewController&) {});
  panel.reset();
  const std::weak_ptr<media::SoundService> sound = services.sound();
  ASSERT_FALSE(sound.expired());

  services.close();
  EXPECT_TRUE(openPanel.expired()) << "the source's panel closed with it";
  EXPECT_FALSE(services.photoSources()->has(PhotoSourceType::WiFi));
  EXPECT_EQ(provider(), nullptr) << "asked after the end, there is no camera";
  first.reset();
  EXPECT_TRUE(camera.expired()) << "neither the owner nor the direct camera keeps it";
  EXPECT_TRUE(sound.expired());
  EXPECT_EQ(lookedFor, 1);
}

TEST(ProgramServicesTest, WithoutAFinderThereIsNoCamera) {
  ProgramServices services(nullptr);
  EXPECT_EQ(services.camera()(), nullptr);
}

}  // namespace
}  // namespace quilt
