// The share screen through its real buttons: the layout of the strip and the grid, each device target
// with its stand-in (mail program, photo library folder, printers, applications), the gallery questions,
// the preview, and the service views sliding in and out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "platform/core/files.h"
#include "platform/graphics/image_codecs.h"
#include "tests/share/captured_log.h"
#include "tests/share/share_screen_test_support.h"

namespace share_test {
namespace {

using namespace quilt;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, because the
// stream reaches its end at once.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The size in pixels of the picture in the file, or 0 x 0.
std::pair<int, int> pictureSize(const std::string& path) {
  const auto bytes = readBytes(path);
  auto image = gfx::decodeImage(bytes.data(), bytes.size());
  // Two levels can be empty here: no result at all, or a result that holds no image. Either one
  // gives 0 x 0, so a missing or undecodable file never throws inside a test.
  if (!image || !*image) return {0, 0};
  return {(*image)->pixelWidth(), (*image)->pixelHeight()};
}

// Uses the error_code form of the iterator, so a folder that does not exist yet gives an empty
// list instead of an exception.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted so that tests can index them. In the
  // Wi-Fi export test this puts the exported picture, whose name starts with a capital letter that
  // sorts before T, ahead of the two thumbnails.
  std::sort(names.begin(), names.end());
  return names;
}

// Each work in the gallery is one empty folder named w0, w1 and so on. The folders are only
// counted, so nothing is written inside them.
void fillGallery(int works) {
  for (int i = 0; i < works; ++i)
    fs::create_directories(core::documentsDirectory() + "/local/gallery/w" + std::to_string(i));
}

// Builds the "title|message" form that answerAlert returns. The title is passed in already
// localized and the message is looked up by its key, so text("", "CANT_OPEN_OTHER_APPS") is "|"
// followed by that message.
std::string text(const std::string& title, const std::string& key) {
  return title + "|" + localizedText(key);
}

// ---- Layout ----

TEST_F(ShareScreen, DeviceStripHoldsItsSixButtonsInOrder) {
  // Device targets take the codes from 0 up to kDeviceTargetCount. Each sits 76 points after the
  // one before it and is 72 wide, which leaves a 4-point gap: code 2 starts at x 152. The tag is
  // the code plus one, the same offset that buttonClicked takes below.
  for (int code = 0; code < kDeviceTargetCount; ++code) {
    auto button = share->buttonForCode(code);
    ASSERT_TRUE(button) << code;
    EXPECT_EQ(button->frame(), gfx::Rect(76.0 * code, 0, 72, 84)) << code;
    EXPECT_EQ(button->tag(), code + 1);
    EXPECT_EQ(button->superview().get(), share->scrollView().get());
    EXPECT_TRUE(button->backgroundImageForState(ui::ControlStateNormal)) << kShareImageNames[code];
  }
  // The strip is 300 points wide, so four buttons fill it exactly (76 * 3 + 72 = 300) and any
  // further button makes it scroll. The grid starts at 97 = 13 + 84, right under the strip. The
  // screen's own frame starts at y 480, just below the display, before it slides in.
  EXPECT_EQ(share->scrollView()->frame(), gfx::Rect(10, 13, 300, 84));
  EXPECT_EQ(share->scrollView2()->frame(), gfx::Rect(0, 97, 320, 480 - 97));
  EXPECT_EQ(share->pageControl()->frame(), gfx::Rect(0, 428, 320, 7));
  EXPECT_EQ(share->viewFrame(), gfx::Rect(0, 480, 320, 480));
}

// A slow finger: it rests on a button past the strip's touch delay (the button lights up), then moves
// on. The strip scrolls with it and the button lets go without acting; a quick tap still presses it.
TEST_F(ShareScreen, AFingerRestingOnAStripButtonThenDraggedSlowlyScrollsTheStrip) {
  showButtons();
  auto album = share->buttonForCode(kSharePhotoLibrary);
  const gfx::Point start = album->convertRectToView(album->bounds(), nullptr).center();
  host->touchDown(start);
  // Half a second of rest passes the strip's touch delay, so the button is lit before the finger
  // moves.
  host->advance(0.5);
  EXPECT_TRUE(album->isHighlighted());
  gfx::Point finger = start;
  // 24 moves of 5 points drag the finger 120 points to the left. The content offset below is
  // expected within 12 points of that.
  for (int step = 0; step < 24; ++step) {
    finger.x -= 5;
    host->touchMove(finger);
    host->advance(0.05);
  }
  host->advance(0.3);  // the finger rests before it lifts: no flick
  host->touchUp(finger);
  host->advance(1);
  EXPECT_NEAR(share->scrollView()->contentOffset().x, 120, 12);
  EXPECT_FALSE(album->isHighlighted());
  EXPECT_FALSE(alert()) << "the drag is not a tap on the button";

  // After the drag, a plain tap still reaches the button. Answering the question with button 0
  // declines it, so nothing is saved.
  tap(*album);
  EXPECT_EQ(answerAlert(0), text(localizedText("SAVE"), "SAVE_ASK"));
}

TEST_F(TallShareScreen, TallPhoneMovesTheStripAndTheGridDown) {
  // On the 568-point phone the strip moves down 40 points and the grid and the page control move
  // down 48. The grid's height is still the screen height minus 97. The hidden frame again starts
  // just below the screen, at y 568.
  EXPECT_EQ(share->scrollView()->frame(), gfx::Rect(10, 53, 300, 84));
  EXPECT_EQ(share->scrollView2()->frame(), gfx::Rect(0, 145, 320, 568 - 97));
  EXPECT_EQ(share->pageControl()->frame(), gfx::Rect(0, 476, 320, 7));
  EXPECT_EQ(share->viewFrame(), gfx::Rect(0, 568, 320, 568));
}

TEST_F(ShareScreen, GridFollowsTheLanguageGroupWithTheEmptySlotLastButOne) {
  struct Case {
    const char* language;
    std::vector<int> slots;
  };
  // Languages change only the order of the slots. Korean swaps 16 and 17, and simplified Chinese
  // moves 9 and 10 ahead of 12 and 11. Every list keeps 16 slots.
  const std::vector<Case> cases = {
      {"en", {6, 7, 8, 20, 12, 11, 9, 10, 16, 13, 14, 15, 18, 17, 24, 21}},
      {"ko", {6, 7, 8, 20, 12, 11, 9, 10, 17, 13, 14, 15, 18, 16, 24, 21}},
      {"zh-Hans", {6, 7, 8, 20, 9, 10, 12, 11, 16, 13, 14, 15, 18, 17, 24, 21}},
  };
  for (const auto& c : cases) {
    // A new screen is built under each language and checked right after initViewWithFrame, so the
    // slots are laid out for that language.
    setLanguageOverride(std::string(c.language));
    auto screen = ShareViewController::create();
    screen->setParentController(parent);
    screen->setDelegate(editor);
    screen->setServices(everyService(nullptr));
    screen->initViewWithFrame(ui::Screen::main().bounds());
    EXPECT_EQ(screen->serviceSlots(), c.slots) << c.language;
    for (size_t i = 0; i < c.slots.size(); ++i) {
      auto button = screen->buttonForCode(c.slots[i]);
      ASSERT_TRUE(button);
      // The grid has two columns of 147 x 35, 154 points apart, with rows 41 points apart. Slot 3
      // lands at x 163, y 47.
      EXPECT_EQ(button->frame(), gfx::Rect(9 + 154.0 * (i % 2), 6 + 41.0 * (i / 2), 147, 35))
          << c.language << " " << i;
      EXPECT_EQ(button->tag(), c.slots[i] + 1);
    }
    // The three codes that have service views but no buttons stay off the grid in every language.
    EXPECT_FALSE(screen->buttonForCode(kShareMyspace));
    EXPECT_FALSE(screen->buttonForCode(kShareRenRen));
    EXPECT_FALSE(screen->buttonForCode(kShareWeibo));
  }
  // Clears the override so that the tests after this one see the default language.
  setLanguageOverride(std::nullopt);
}

class ShareScreenWithoutServices : public ShareScreen {
 protected:
  // A null registry stands for services that are not built yet. The grid then keeps only the codes
  // that have no service class.
  std::shared_ptr<ShareServiceRegistry> services() override { return nullptr; }
};

TEST_F(ShareScreenWithoutServices, GridClosesUpOverServicesNotBuiltYet) {
  // Three slots remain, and the other-apps button closes up into the third place (index 2). That
  // puts it in the second row at y 47 = 6 + 41, first column.
  EXPECT_EQ(share->serviceSlots(), (std::vector<int>{kShareInstagram, kShareBlank, kShareOtherApps}));
  for (int code = kShareTwitter; code <= kShareRenRen; ++code) {
    if (shareServiceClassName(code)) {
      EXPECT_FALSE(share->buttonForCode(code)) << code;
    }
  }
  EXPECT_EQ(share->buttonForCode(kShareOtherApps)->frame(), gfx::Rect(9, 47, 147, 35));
}

// Most draws of the order begin with a code that has no button here (16 codes of 25 before the services
// are built): the stop must still come, once, when the last button has appeared.
TEST_F(ShareScreenWithoutServices, ButtonsPopInAndReportOnceWhateverTheDraw) {
  // Each seed draws a different order in which the buttons appear. The stop callback must run
  // once, with finished true, after every shown button has reached alpha 1.
  for (const uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    core::seedRandom(seed);
    std::vector<double> alphasAtStop;
    share->showButtonsWithDelay(true, 0, [&](const std::string&, bool finished, const ui::AnimationContext&) {
      EXPECT_TRUE(finished);
      for (int code = 0; code < kShareCodeCount; ++code)
        if (auto button = share->buttonForCode(code)) alphasAtStop.push_back(button->presentationAlpha());
    });
    host->advance(1.5);
    // One value is recorded per visible button per callback. A second call would double the
    // vector's length, so this single comparison checks both the count of calls and the alphas.
    EXPECT_EQ(alphasAtStop, std::vector<double>(kDeviceTargetCount + share->serviceSlots().size(), 1.0))
        << "seed " << seed;
    // Hides the buttons and lets the animation end, so the next seed starts from a hidden screen.
    share->showButtonsWithDelay(false, 0, nullptr);
    host->advance(1.5);
  }
}

TEST_F(ShareScreen, ButtonsPopInAndOutAndTheLastOneReports) {
  int stops = 0;
  share->showButtonsWithDelay(true, 0,
                              [&](const std::string&, bool, const ui::AnimationContext&) { ++stops; });
  // After 1.5 s the pop-in is over: there is one stop, full alpha and an identity transform on
  // every slot.
  host->advance(1.5);
  EXPECT_EQ(stops, 1);
  EXPECT_DOUBLE_EQ(share->bgView()->alpha(), 1);
  for (int code : share->serviceSlots()) {
    EXPECT_DOUBLE_EQ(share->buttonForCode(code)->alpha(), 1);
    EXPECT_TRUE(share->buttonForCode(code)->transform().isIdentity());
  }
  share->showButtonsWithDelay(false, 0,
                              [&](const std::string&, bool, const ui::AnimationContext&) { ++stops; });
  host->advance(1.5);
  EXPECT_EQ(stops, 2);
  EXPECT_DOUBLE_EQ(share->bgView()->alpha(), 0);
  EXPECT_DOUBLE_EQ(share->buttonForCode(kSharePreview)->alpha(), 0);
}

// ---- Mail ----

TEST_F(ShareScreen, MailHandsTheCollageToTheMailProgram) {
  showButtons();
  tapCode(kShareMail);
  // The mail hand-over finishes asynchronously, and the guide message is the last thing it shows.
  ASSERT_TRUE(waitFor([&] { return !guides.empty(); }));
  ASSERT_EQ(editor->saveRequests, (std::vector<std::pair<int, bool>>{{0, false}}));
  ASSERT_EQ(mailer->messages.size(), 1u);
  const auto& message = mailer->messages[0];
  EXPECT_EQ(message.subject, localizedText("Mail from Quiltorama"));
  EXPECT_EQ(message.body, "Created with Quiltorama");
  ASSERT_EQ(message.attachmentPaths, std::vector<std::string>{ShareViewController::mailAttachmentPath()});
  EXPECT_EQ(lastPathComponentOf(message.attachmentPaths[0]), "Quiltorama.jpg");
  // The attachment is a JPEG of the full 1024 x 768 collage.
  EXPECT_EQ(pictureSize(message.attachmentPaths[0]), (std::pair{1024, 768}));
  EXPECT_EQ(guides, std::vector<std::string>{localizedText("MAIL_SAVED")});
}

TEST_F(ShareScreen, MailRefusedOfflineWithoutAMailProgramAndOnFailure) {
  showButtons();
  // The offline check comes first. While offline, the mail program is never asked.
  setOnline(false);
  tapCode(kShareMail);
  EXPECT_EQ(answerAlert(0), text(localizedText("e-mail"), "ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  setOnline(true);
  mailer->canSend = false;
  tapCode(kShareMail);
  // When no mail program can send, the screen refuses before asking the editor to save, so no save
  // request is recorded.
  EXPECT_EQ(answerAlert(0), text(localizedText("e-mail"), "MAIL_CANT"));
  EXPECT_TRUE(mailer->messages.empty());
  EXPECT_TRUE(editor->saveRequests.empty());

  mailer->canSend = true;
  mailer->failure = "the mail program ended with status 3";
  tapCode(kShareMail);
  // A failure reported by the mail program arrives later, so the test waits for the alert, and no
  // guide message follows.
  ASSERT_TRUE(waitFor([&] { return findAlert(window) != nullptr; }));
  EXPECT_EQ(answerAlert(0), text(localizedText("e-mail"), "MAIL_FAILED"));
  EXPECT_TRUE(guides.empty());
}

TEST(XdgEmail, ArgumentsAreAVectorThatKeepsEveryTextWhole) {
  const media::MailMessage message{"A \"quoted\"; $(rm -rf ~) subject",
                                   "body\nwith `lines`",
                                   {"/tmp/a b/Quiltorama.jpg", "--not-an-option.jpg"}};
  // Each text is its own argument: quotes, semicolons, backticks and line breaks pass through
  // literally. A file name that starts with "--" comes right after "--attach" as that option's
  // value.
  EXPECT_EQ(media::xdgEmailArguments(message),
            (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "A \"quoted\"; $(rm -rf ~) subject",
                                      "--body", "body\nwith `lines`", "--attach", "/tmp/a b/Quiltorama.jpg",
                                      "--attach", "--not-an-option.jpg"}));
}

// ---- Photo library ----

TEST_F(ShareScreen, PhotoLibrarySavesUniqueFilesIntoTheAlbumAfterTheQuestion) {
  showButtons();
  tapCode(kSharePhotoLibrary);
  // The first question is declined with button 0, so the editor gets no save request.
  EXPECT_EQ(answerAlert(0), text(localizedText("SAVE"), "SAVE_ASK"));
  EXPECT_TRUE(editor->saveRequests.empty());

  // Two saves in a row each wait for their own guide message. Interaction comes back after each
  // one, and the two files get different names.
  for (int save = 1; save <= 2; ++save) {
    tapCode(kSharePhotoLibrary);
    answerAlert(1);
    ASSERT_TRUE(waitFor([&] { return guides.size() == static_cast<size_t>(save); }));
    EXPECT_TRUE(parent->view()->isUserInteractionEnabled());
  }
  EXPECT_EQ(editor->saveRequests, (std::vector<std::pair<int, bool>>{{1, false}, {1, false}}));
  const auto files = filesIn(album->folder());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0], files[1]);
  for (const auto& name : files) EXPECT_EQ(pictureSize(album->folder() + "/" + name), (std::pair{1024, 768}));
  EXPECT_EQ(guides,
            (std::vector<std::string>{localizedText("SAVE_COMPLETE"), localizedText("SAVE_COMPLETE")}));
  // The sound effect is named Mail, but it plays once after each saved picture.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEffect::Mail), 2);
}

TEST_F(ShareScreen, PhotoLibraryFailureIsToldAndUnlocks) {
  // The album's folder cannot be made: a file stands in its way.
  fs::create_directories(scratch + "/Pictures");
  // A plain file takes the album folder's path, so the folder cannot be created and the save
  // fails.
  std::ofstream(album->folder()) << "in the way";
  showButtons();
  tapCode(kSharePhotoLibrary);
  answerAlert(1, 0);
  // The parent stays locked while the save runs and is unlocked only after the failure alert
  // appears.
  EXPECT_FALSE(parent->view()->isUserInteractionEnabled());
  ASSERT_TRUE(waitFor([&] { return findAlert(window) != nullptr; }));
  EXPECT_EQ(answerAlert(0), text(localizedText("SAVE_TO_ALBUM_FAILED_TITLE"), "SAVE_TO_LIBRARY_FAILED"));
  EXPECT_TRUE(parent->view()->isUserInteractionEnabled());
  EXPECT_TRUE(guides.empty());
  EXPECT_TRUE(sounds.empty());
}

// ---- Gallery ----

TEST_F(ShareScreen, GallerySavesANewWorkAndOffersTheGallery) {
  showButtons();
  tapCode(kShareGallery);
  EXPECT_EQ(answerAlert(1, 0), text(localizedText("SAVE_TO_GALLERY_TITLE"), "SAVE_TO_GALLERY"));
  EXPECT_FALSE(parent->view()->isUserInteractionEnabled());
  // The gallery save is true for a new work; the overwrite further down records false.
  EXPECT_TRUE(editor->gallerySaves.empty());  // 0.1 s later, once the alert has gone
  host->advance(0.2);
  EXPECT_EQ(editor->gallerySaves, std::vector<bool>{true});
  EXPECT_TRUE(parent->view()->isUserInteractionEnabled());
  // Answering the completion alert with button 1 asks the editor to go to the gallery 0.1 s later.
  EXPECT_EQ(answerAlert(1), text(localizedText("SAVE_COMPLETE"), "SAVE_TO_GALLERY_COMPLETE"));
  host->advance(0.2);
  EXPECT_EQ(editor->goToGallery, 1);
  EXPECT_FALSE(parent->view()->isUserInteractionEnabled());  // stays locked while the editor leaves
}

TEST_F(ShareScreen, FullGalleryRefusesNewWorksButStillOverwrites) {
  // Fills the gallery to exactly its limit, so that one more new work is refused.
  fillGallery(ShareViewController::kGalleryLimit);
  showButtons();
  tapCode(kShareGallery);
  // When the editor is not showing a gallery work, the full gallery is refused at once, with no
  // choice offered.
  EXPECT_EQ(answerAlert(0), text(localizedText("TOO_MANY_GALLERY_TITLE"), "TOO_MANY_GALLERY"));

  // When the editor holds a gallery work, the question offers a new work (1) and overwriting (2).
  // Only the new work is refused.
  editor->inGallery = true;
  tapCode(kShareGallery);
  answerAlert(1);  // "NEW_GALLERY"
  EXPECT_EQ(answerAlert(0), text(localizedText("TOO_MANY_GALLERY_TITLE"), "TOO_MANY_GALLERY"));
  EXPECT_TRUE(editor->gallerySaves.empty());

  tapCode(kShareGallery);
  answerAlert(2);  // "OVERWRITE_GALLERY"
  host->advance(0.2);
  EXPECT_EQ(editor->gallerySaves, std::vector<bool>{false});
  EXPECT_EQ(answerAlert(0), text(localizedText("SAVE_COMPLETE"), "SAVE_TO_GALLERY_COMPLETE"));
  // The completion is answered with button 0, so the editor stays and does not go to the gallery.
  EXPECT_EQ(editor->goToGallery, 0);
}

// ---- Wi-Fi export ----

TEST_F(ShareScreen, WiFiExportWritesOneExportsFilesAndThumbnailsFromTheLargerOne) {
  // Calls the export directly: 0 writes JPEG files and 1 writes PNG files, as the thumbnail paths
  // of the two panels show. Only the second export's three files are left in the folder
  // afterwards.
  share->shareDoWIFI(0);
  share->wifiViewRemove();
  share->shareDoWIFI(1);
  const std::string dn = core::documentsDirectory() + "/dn";
  const auto files = filesIn(dn);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].rfind("Quiltorama_", 0), 0u);
  // The picture's name is the fixed prefix followed by fourteen characters and the extension.
  EXPECT_EQ(files[0].size(), std::string("Quiltorama_20130102120405.png").size());
  EXPECT_EQ(files[1], "Thumbnial.png");
  EXPECT_EQ(files[2], "Thumbnial2X.png");
  EXPECT_EQ(pictureSize(dn + "/" + files[0]), (std::pair{1024, 768}));
  // 200 x 150 is the 1024 x 768 picture scaled by 200/1024.
  EXPECT_EQ(pictureSize(dn + "/Thumbnial2X.png"), (std::pair{200, 150}));
  // Fitted into the box and rounded inward, as every fitted picture is.
  EXPECT_EQ(pictureSize(dn + "/Thumbnial.png"), (std::pair{100, 74}));
  EXPECT_EQ(editor->saveRequests, (std::vector<std::pair<int, bool>>{{1, false}, {1, true}}));
  // Each export's panel is made for its files: the picture's pixels and paths, and the two thumbnails.
  ASSERT_EQ(exportPanels.size(), 2u);
  const quilt::ExportFiles& made = exportPanels[1]->files;
  EXPECT_EQ(made.imageSize, (gfx::Size{1024, 768}));
  EXPECT_EQ(made.imagePath, dn + "/" + files[0]);
  EXPECT_EQ(made.thumbPath, dn + "/Thumbnial.png");
  EXPECT_EQ(made.thumb2XPath, dn + "/Thumbnial2X.png");
  EXPECT_EQ(exportPanels[0]->files.thumbPath, dn + "/Thumbnial.jpg");
}

TEST_F(ShareScreen, WiFiExportWithNoPanelToShowStillWritesTheFiles) {
  // With no panel maker the files are still written, but no panel or backdrop is added.
  share->setExportPanelMaker(nullptr);
  showButtons();
  tapCode(kShareWiFiExport);
  answerAlert(1);  // "WIFI_JPG"
  EXPECT_FALSE(share->wifiExportView());
  EXPECT_FALSE(share->wifiBGView());
  EXPECT_EQ(filesIn(core::documentsDirectory() + "/dn").size(), 3u);
}

TEST_F(ShareScreen, WiFiExportPanelSlidesUpOverItsBackdropAndAwayWhenDone) {
  showButtons();
  tapCode(kShareWiFiExport);
  // The second argument of answerAlert is passed as 0 here, and the test then steps the clock
  // itself to watch the slide.
  EXPECT_EQ(answerAlert(1, 0), text(localizedText("WIFI_EXPORT_TITLE"), "WIFI_EXPORT"));  // "WIFI_JPG"
  host->advance(0.15);
  auto panel = share->wifiExportView();
  ASSERT_TRUE(panel);
  ASSERT_EQ(exportPanels.size(), 1u);
  EXPECT_EQ(panel, exportPanels[0]->view());
  auto backdrop = share->wifiBGView();
  EXPECT_EQ(panel->superview().get(), parent->view().get());
  EXPECT_EQ(backdrop->superview().get(), parent->view().get());
  EXPECT_EQ(backdrop->frame(), gfx::Rect(0, 0, 320, 480));
  // At 0.2 s the panel is already visible and its top is on screen; by 0.6 s it rests over the
  // whole screen.
  host->advance(0.05);
  EXPECT_GT(panel->presentationBounds().height(), 0);
  EXPECT_GT(panel->convertRectToView(panel->bounds(), nullptr).minY(), -1);
  host->advance(0.4);
  EXPECT_EQ(panel->frame(), gfx::Rect(0, 0, 320, 480));
  EXPECT_EQ(filesIn(core::documentsDirectory() + "/dn").size(), 3u);

  // Closing starts the slide down. The panel and its backdrop are removed only once the slide has
  // ended, about half a second later.
  exportPanels[0]->close();  // the user closes the panel
  host->advance(0.1);
  EXPECT_TRUE(panel->superview());  // still sliding down
  host->advance(0.4);
  EXPECT_FALSE(panel->superview());
  EXPECT_FALSE(backdrop->superview());
  EXPECT_FALSE(share->wifiExportView());
  tapCode(kShareWiFiExport);
  // Answering the question with button 0 cancels it, so no new panel appears.
  EXPECT_EQ(answerAlert(0), text(localizedText("WIFI_EXPORT_TITLE"), "WIFI_EXPORT"));  // "CANCEL"
  EXPECT_FALSE(share->wifiExportView());
}

// ---- Printing ----

TEST_F(ShareScreen, PrintingLaysTheCollageOnThePrintersPaper) {
  // With a single printer the job goes out without asking. The paper is 612 x 792 points, and the
  // PDF's media box must match it.
  printers->printers = {"Office"};
  printers->paper = {612, 792};
  showButtons();
  tapCode(kSharePrint);
  EXPECT_EQ(answerAlert(1), text(localizedText("AIR_PRINT_TITLE"), "AIR_PRINT"));
  ASSERT_TRUE(waitFor([&] { return !printers->jobs.empty(); }));
  EXPECT_EQ(printers->jobs[0].printer, "Office");
  EXPECT_EQ(printers->jobs[0].name, "Quiltorama");
  EXPECT_TRUE(printers->jobs[0].duplexLongEdge);
  const auto pdf = readBytes(printers->pdfPath(1));
  const std::string content(pdf.begin(), pdf.end());
  EXPECT_EQ(content.rfind("%PDF-", 0), 0u);
  EXPECT_NE(content.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_NE(content.find("/DCTDecode"), std::string::npos);  // the collage, embedded as JPEG
  EXPECT_NE(content.find("/Width 1024"), std::string::npos);
}

TEST_F(ShareScreen, PrintingAsksWhichPrinterOrSaysThatItCannot) {
  // Two printers bring up an action sheet in the order given, and the second button after the
  // cancel chooses the second printer.
  printers->printers = {"Office", "Photo"};
  showButtons();
  tapCode(kSharePrint);
  answerAlert(1);
  auto sheet = actionSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex() + 1), "Photo");
  tap(*sheet->buttonAtIndex(sheet->firstOtherButtonIndex() + 1));
  ASSERT_TRUE(waitFor([&] { return !printers->jobs.empty(); }));
  EXPECT_EQ(printers->jobs[0].printer, "Photo");

  // No printer: the user is told, not left wondering.
  printers->printers.clear();
  CapturedLog log;
  tapCode(kSharePrint);
  answerAlert(1);
  // With no printer the user gets an alert and a log line, and the job count stays at one.
  EXPECT_EQ(answerAlert(0), text(localizedText("AIR_PRINT_TITLE"), "PRINT_NO_PRINTER"));
  EXPECT_NE(log.stop().find("Cannot Print"), std::string::npos);
  EXPECT_EQ(printers->jobs.size(), 1u);
  EXPECT_FALSE(alert());
}

TEST_F(ShareScreen, AJobThePrintSystemRefusesIsReported) {
  printers->printers = {"Office"};
  // The job is submitted and then refused. The failure's domain and code show up in the log and an
  // alert follows.
  printers->refusal = media::PrintError{"ipp", 1030, "client-error-not-possible"};
  showButtons();
  CapturedLog log;
  tapCode(kSharePrint);
  answerAlert(1);
  ASSERT_TRUE(waitFor([&] { return findAlert(window) != nullptr; }));
  EXPECT_EQ(answerAlert(0), text(localizedText("AIR_PRINT_TITLE"), "PRINT_FAILED"));
  EXPECT_EQ(printers->jobs.size(), 1u);
  EXPECT_NE(log.stop().find("FAILED! due to error in domain ipp with error code 1030"), std::string::npos);
}

// ---- Hand-overs ----

TEST_F(ShareScreen, OtherAppsOpenTheCollageInTheChosenApplication) {
  openWith->applications = {{"viewer.desktop", "Viewer"}, {"painter.desktop", "Painter"}};
  showButtons();
  tapCode(kShareOtherApps);
  auto sheet = actionSheet();
  ASSERT_TRUE(sheet);
  // The sheet lists the applications in the order given; tapping the second one opens the 800 x
  // 600 file in it.
  EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), "Viewer");
  tap(*sheet->buttonAtIndex(sheet->firstOtherButtonIndex() + 1));
  host->advance(0.5);
  ASSERT_EQ(openWith->opened.size(), 1u);
  EXPECT_EQ(openWith->opened[0], (std::pair<std::string, std::string>{
                                     "painter.desktop", ShareViewController::otherAppsFilePath()}));
  EXPECT_EQ(openWith->askedTypes[0], (std::vector<std::string>{"image/jpeg", "image/png"}));
  EXPECT_EQ(pictureSize(ShareViewController::otherAppsFilePath()), (std::pair{800, 600}));

  // An application that does not start is told.
  openWith->starts = false;
  tapCode(kShareOtherApps);
  sheet = actionSheet();
  ASSERT_TRUE(sheet);
  tap(*sheet->buttonAtIndex(sheet->firstOtherButtonIndex()));
  EXPECT_EQ(answerAlert(0), text("", "CANT_OPEN_OTHER_APPS"));
  EXPECT_EQ(openWith->opened.size(), 2u);
}

TEST_F(ShareScreen, InstagramGetsTheSquareAndNoApplicationIsTold) {
  showButtons();
  tapCode(kShareInstagram);
  EXPECT_EQ(answerAlert(0), text(localizedText("CANT_INSTAGRAM_TITLE"), "CANT_INSTAGRAM"));
  EXPECT_EQ(editor->shareRequests, std::vector<int>{kShareInstagram});
  // The editor is still asked for the square 612 x 612 file, which stays on disk even though no
  // application takes it.
  EXPECT_EQ(pictureSize(ShareViewController::instagramFilePath()), (std::pair{612, 612}));  // the file stays
  tapCode(kShareOtherApps);
  EXPECT_EQ(answerAlert(0), text("", "CANT_OPEN_OTHER_APPS"));
  // With an empty application list the sheet is skipped and an alert appears instead.
  EXPECT_TRUE(openWith->opened.empty());
}

// ---- Preview ----

TEST_F(ShareScreen, PreviewFadesTheScreenOutForThreeSeconds) {
  showButtons();
  tapCode(kSharePreview);
  // The fade out is done within a second. The screen stays transparent until about 3.5 s and is
  // back by 4.1 s, and the parent stays locked all that time.
  EXPECT_FALSE(parent->view()->isUserInteractionEnabled());
  host->advance(1);
  EXPECT_DOUBLE_EQ(share->view()->presentationAlpha(), 0);
  host->advance(2.5);
  EXPECT_DOUBLE_EQ(share->view()->presentationAlpha(), 0);  // three seconds of the collage alone
  EXPECT_FALSE(parent->view()->isUserInteractionEnabled());
  host->advance(0.6);
  EXPECT_DOUBLE_EQ(share->view()->presentationAlpha(), 1);
  EXPECT_TRUE(parent->view()->isUserInteractionEnabled());
}

// ---- Service views ----

TEST_F(ShareScreen, ServiceViewSlidesInIgnoresTapsAndLeavesWhenFinished) {
  showButtons();
  tapCode(kShareTumblr);
  ASSERT_EQ(serviceViews.size(), 1u);
  auto view = serviceViews[0];
  // The view receives the account store in the documents folder, the multipart boundary and an
  // 800-pixel photo.
  EXPECT_EQ(view->databasePath, core::documentsDirectory() + "/upload.sqlite");
  EXPECT_EQ(view->boundary(), "Larkstone_Boundary");
  EXPECT_EQ(view->photo()->pixelWidth(), 800);
  EXPECT_EQ(editor->shareRequests, std::vector<int>{kShareTumblr});
  EXPECT_EQ(view->superview().get(), parent->view().get());
  EXPECT_TRUE(share->isPreventingClicks());
  host->advance(0.1);
  // Taps while it slides in, while it shows and while it slides out do nothing.
  tapCode(kShareFlickr);
  host->advance(0.5);
  EXPECT_EQ(view->frame(), gfx::Rect(0, 0, 320, 480));
  EXPECT_EQ(view->keyboardCalls, std::vector<bool>{true});
  tapCode(kShareMail);
  tapCode(kSharePhotoLibrary);
  EXPECT_FALSE(findAlert(window));
  EXPECT_EQ(serviceViews.size(), 1u);

  // Finishing with true plays the sound. The view's keyboard calls go true on showing and false on
  // leaving.
  share->shareViewFinished(view, true);
  host->advance(0.1);
  // A tap during the slide out is ignored as well.
  tapCode(kShareFlickr);
  EXPECT_EQ(serviceViews.size(), 1u);
  host->advance(0.5);
  EXPECT_EQ(view->keyboardCalls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(view->superview());
  EXPECT_FALSE(share->isPreventingClicks());
  EXPECT_EQ(sounds, std::vector<SoundEffect>{SoundEffect::Mail});

  tapCode(kShareFlickr);
  EXPECT_EQ(serviceViews.size(), 2u);
  // A view finished with false plays no sound, so the count of sounds stays at one.
  share->shareViewFinished(serviceViews[1], false);  // closed by the user: no sound
  host->advance(0.5);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(ShareScreen, EmptySlotAndAServiceThatCannotBeMadeDoNothing) {
  showButtons();
  // The empty slot opens nothing and leaves taps allowed.
  tapCode(kShareBlank);
  host->advance(0.5);
  EXPECT_TRUE(serviceViews.empty());
  EXPECT_FALSE(share->isPreventingClicks());

  auto registry = std::make_shared<ShareServiceRegistry>();
  // A maker that returns null must leave the screen as it was: taps stay allowed and the parent
  // gains no subview.
  registry->add(kShareTwitter, [](const gfx::Rect&, const std::string&) { return nullptr; });
  auto screen = ShareViewController::create();
  screen->setParentController(parent);
  screen->setDelegate(editor);
  screen->setServices(registry);
  screen->initViewWithFrame(ui::Screen::main().bounds());
  // buttonClicked takes the tag, which is the code plus one.
  screen->buttonClicked(kShareTwitter + 1);
  EXPECT_FALSE(screen->isPreventingClicks());
  EXPECT_EQ(parent->view()->subviews().size(), 1u);
}

}  // namespace
}  // namespace share_test
