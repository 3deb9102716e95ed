// The editor hands its share screen the posting services: those it was given, else the program's
// registry, which main() fills at start-up.
#include <gtest/gtest.h>

#include "share/share_targets.h"
#include "tests/editor/editor_screen_fixture.h"

namespace editor_test {
namespace {

std::shared_ptr<quilt::ShareView> plainServiceView(const gfx::Rect& frame, const std::string&) {
  return std::make_shared<quilt::ShareView>(frame);
}

TEST_F(EditorScreen, TheShareScreenOffersTheServicesItIsGiven) {
  auto services = std::make_shared<quilt::ShareServiceRegistry>();
  services->add(quilt::kShareWordpress, plainServiceView);
  open(quilt::PhotoType::Grid, services);
  ASSERT_TRUE(editor->shareScreen());
  EXPECT_TRUE(editor->shareScreen()->buttonForCode(quilt::kShareWordpress));
  EXPECT_FALSE(editor->shareScreen()->buttonForCode(quilt::kShareFlickr));
}

TEST_F(EditorScreen, WithoutServicesGivenTheShareScreenHasTheProgramsRegistry) {
  const auto& shared = quilt::ShareServiceRegistry::shared();
  shared->add(quilt::kShareFlickr, plainServiceView);
  open(quilt::PhotoType::Grid);
  shared->remove(quilt::kShareFlickr);
  ASSERT_TRUE(editor->shareScreen());
  EXPECT_TRUE(editor->shareScreen()->buttonForCode(quilt::kShareFlickr));
  EXPECT_FALSE(editor->shareScreen()->buttonForCode(quilt::kShareWordpress));
}

}  // namespace
}  // namespace editor_test
