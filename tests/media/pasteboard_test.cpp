// The pasteboard: the in-memory one tests use, and the X11 CLIPBOARD reader against a program stand-in on
// a private X server (skipped where Xvfb is not installed).
#include "platform/media/pasteboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/core/run_loop.h"
#include "tests/media/x11_clipboard_owner.h"

namespace {

using media::PasteboardImageData;
using media::PasteboardImageType;

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Reads the pasteboard and waits (in real time) for the answer on the main loop.
std::optional<std::optional<PasteboardImageData>> readAndWait(media::Pasteboard& pasteboard,
                                                              double seconds = 10) {
  std::optional<std::optional<PasteboardImageData>> answer;
  bool answeredInside = true;
  pasteboard.readImage([&](std::optional<PasteboardImageData> data) { answer = std::move(data); });
  answeredInside = answer.has_value();
  EXPECT_FALSE(answeredInside) << "the answer must come on a later turn of the main loop";
  core::RunLoop::main().runUntil([&] { return answer.has_value(); }, seconds);
  return answer;
}

TEST(MemoryPasteboard, OffersJpegBeforePngAndNothingWhenEmpty) {
  media::MemoryPasteboard pasteboard;
  auto empty = readAndWait(pasteboard);
  ASSERT_TRUE(empty.has_value());
  EXPECT_FALSE(empty->has_value());

  pasteboard.setData(PasteboardImageType::PNG, bytesOf("png"));
  auto png = readAndWait(pasteboard);
  ASSERT_TRUE(png && *png);
  EXPECT_EQ((*png)->type, PasteboardImageType::PNG);

  pasteboard.setData(PasteboardImageType::JPEG, bytesOf("jpeg"));
  auto jpeg = readAndWait(pasteboard);
  ASSERT_TRUE(jpeg && *jpeg);
  EXPECT_EQ((*jpeg)->type, PasteboardImageType::JPEG);
  EXPECT_EQ((*jpeg)->bytes, bytesOf("jpeg"));
  EXPECT_EQ(pasteboard.readCount(), 3);
}

TEST(SystemPasteboard, NoDisplayOrAnOffscreenWindowMeansNoX11Pasteboard) {
  const char* display = std::getenv("DISPLAY");
  const std::string savedDisplay = display ? display : "";
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string savedDriver = driver ? driver : "";

  unsetenv("DISPLAY");
  EXPECT_FALSE(media::X11Pasteboard::displayAvailable());
  setenv("DISPLAY", ":77", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_FALSE(media::X11Pasteboard::displayAvailable());
  setenv("SDL_VIDEODRIVER", "x11", 1);
  EXPECT_TRUE(media::X11Pasteboard::displayAvailable());

  savedDisplay.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", savedDisplay.c_str(), 1);
  savedDriver.empty() ? unsetenv("SDL_VIDEODRIVER") : setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}

TEST(SystemPasteboard, AnInstalledPasteboardStandsInUntilRemoved) {
  auto memory = std::make_shared<media::MemoryPasteboard>();
  media::Pasteboard::setGeneral(memory);
  EXPECT_EQ(media::Pasteboard::general(), memory);
  media::Pasteboard::setGeneral(nullptr);
  EXPECT_NE(media::Pasteboard::general(), memory);
  EXPECT_NE(media::Pasteboard::general(), nullptr);
}

class X11PasteboardTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.running()) GTEST_SKIP() << "Xvfb is not available";
  }
  media_test::PrivateXServer server_;
};

TEST_F(X11PasteboardTest, ReadsTheJpegWhenBothTypesAreOffered) {
  media_test::ClipboardOwner owner(
      server_.displayName(), {{"image/png", bytesOf("PNG bytes")}, {"image/jpeg", bytesOf("JPEG bytes")}});
  ASSERT_TRUE(owner.ready());
  media::X11Pasteboard pasteboard(server_.displayName());
  auto answer = readAndWait(pasteboard);
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->type, PasteboardImageType::JPEG);
  EXPECT_EQ((*answer)->bytes, bytesOf("JPEG bytes"));
}

TEST_F(X11PasteboardTest, ReadsAPngOnly) {
  media_test::ClipboardOwner owner(server_.displayName(), {{"image/png", bytesOf("PNG bytes")}});
  ASSERT_TRUE(owner.ready());
  media::X11Pasteboard pasteboard(server_.displayName());
  auto answer = readAndWait(pasteboard);
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->type, PasteboardImageType::PNG);
}

TEST_F(X11PasteboardTest, ALargeImageArrivesInPieces) {
  std::vector<uint8_t> large(300'000);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7 + i / 251);
  media_test::ClipboardOwner owner(server_.displayName(), {{"image/png", large}}, 64 * 1024);
  ASSERT_TRUE(owner.ready());
  media::X11Pasteboard pasteboard(server_.displayName());
  auto answer = readAndWait(pasteboard);
  ASSERT_TRUE(answer && *answer);
  EXPECT_EQ((*answer)->bytes.size(), large.size());
  EXPECT_EQ((*answer)->bytes, large);
}

TEST_F(X11PasteboardTest, TextOnlyNoOwnerOrASilentOwnerGiveNoImage) {
  media::X11Pasteboard pasteboard(server_.displayName(), 0.5);
  {
    auto answer = readAndWait(pasteboard);  // nobody owns the clipboard
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->has_value());
  }
  {
    media_test::ClipboardOwner owner(server_.displayName(), {{"UTF8_STRING", bytesOf("hello")}});
    ASSERT_TRUE(owner.ready());
    auto answer = readAndWait(pasteboard);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->has_value());
  }
  {
    media_test::ClipboardOwner owner(server_.displayName(), {{"image/png", bytesOf("PNG")}}, 1 << 20, true);
    ASSERT_TRUE(owner.ready());
    auto answer = readAndWait(pasteboard);  // gives up after its half-second deadline
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->has_value());
  }
}

TEST_F(X11PasteboardTest, AnUnreachableDisplayGivesNoImage) {
  media::X11Pasteboard pasteboard(":31999");
  auto answer = readAndWait(pasteboard);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->has_value());
}

}  // namespace
