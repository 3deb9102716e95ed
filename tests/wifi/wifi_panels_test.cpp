// The Wi-Fi import and export panels in the headless host: the address line, the count against the
// tray's free places with its sounds, a failed start shown to the user, the export page and files, and
// captures of both panels compared with stored PNGs (tests/fixtures/wifi).
#include <gtest/gtest.h>

#include "foundation/app_state.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "platform/core/device_profile.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/run_loop.h"
#include "platform/core/user_defaults.h"
#include "platform/graphics/color_contrast.h"
#include "platform/graphics/image_codecs.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tests/graphics/drawn_text.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/wifi/wifi_test_support.h"
#include "wifi/export_http_connection.h"
#include "wifi/import_http_connection.h"
#include "wifi/localhost_addresses.h"
#include "wifi/wifi_export_view.h"
#include "wifi/wifi_import_view.h"
#include "wifi/wifi_panel_parts.h"
#include "wifi/wifi_settings.h"

namespace {

using wifi_test::statusesOf;

// Each test starts from a headless host sized to the device profile's screen height, an app state
// whose sound player records what is played, port 0 stored as the Wi-Fi server port setting, and a
// visible window whose root view controller hosts the panels on a dark background. Panels are
// added with show() and judged through their labels, the recorded sounds, HTTP exchanges with
// their servers, or screen captures.
class PanelTest : public testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<host::HeadlessHost>(2, core::deviceProfile().screenHeight);
    quilt::AppState state;
    state.retinaDisplay = true;
    // Each sound effect gets its enum index plus one as its id, so no effect has id 0. The player
    // below subtracts the one again: the effect at index 0 has id 1 and is recorded as index 0, so
    // sounds_ lists the effects in the order they were played.
    for (const quilt::SoundEffect sound : quilt::allEnumValues<quilt::SoundEffect>())
      state.soundIds[sound] = static_cast<quilt::SoundId>(quilt::enumIndex(sound) + 1);
    state.soundPlayer = [this](quilt::SoundId id) {
      sounds_.push_back(static_cast<quilt::SoundEffect>(static_cast<int>(id) - 1));
    };
    // The scoped state lives as long as the fixture, so the recording player stays installed for
    // the whole test.
    appState_ = std::make_unique<quilt::ScopedAppState>(state);
    // Sound effects are switched on here; the tests below compare sounds_ against the sounds they
    // expect to hear.
    quilt::setBoolDefault(quilt::kSoundEffectsKey, true);
    core::UserDefaults::standard().set(quilt::kWiFiServerPortSetting, core::Value(int64_t{0}));
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    parent_ = std::make_shared<ui::ViewController>();
    window_->setRootViewController(parent_);
    parent_->view()->setBackgroundColor(gfx::Color::fromRGB255(28, 28, 28));
  }
  // The port setting is removed because APortInUseIsShownToTheUser overwrites it with the
  // blocker's port, and later tests must not inherit that value.
  void TearDown() override { core::UserDefaults::standard().remove(quilt::kWiFiServerPortSetting); }

  // Tests check httpServer()->isRunning() straight after show(), so the single runPending pass has
  // to come before those checks.
  void show(const std::shared_ptr<ui::View>& panel) {
    parent_->view()->addSubview(panel);
    core::RunLoop::main().runPending();  // the server starts on the next pass
  }
  // Builds the notification the panels read addresses from: userInfo maps each interface name to
  // its address string. The std::map orders the entries by name, so "en0" comes before "en1"
  // whatever order the caller wrote them in.
  static core::Notification addresses(std::map<std::string, std::string> found) {
    core::Notification note{quilt::kLocalhostAdressesResolved, {}};
    for (auto& [name, address] : found) note.userInfo[name] = core::Value(address);
    return note;
  }
  // The host advances one step before the capture so pending drawing is done. The fixture name
  // gets "_568" on a 568-point profile and "_480" otherwise, so "import_panel" on the short phone
  // is compared with "wifi/import_panel_480".
  testing::AssertionResult matches(const std::string& name) {
    host_->advance(1);
    const std::string suffix = core::deviceProfile().screenHeight == 568 ? "_568" : "_480";
    return matchesFixture(host_->captureScreen(), "wifi/" + name + suffix);
  }
  // A 320 by 480 panel centred vertically: on a 568-point screen y is (568 - 480) / 2 = 44, and on
  // a 480-point screen it is 0.
  gfx::Rect panelFrame() const { return {0, (ui::Screen::main().bounds().height() - 480) / 2, 320, 480}; }

  std::unique_ptr<host::HeadlessHost> host_;
  std::unique_ptr<quilt::ScopedAppState> appState_;
  std::vector<quilt::SoundEffect> sounds_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ViewController> parent_;
};

// Records a copy of the panel's file paths at each Done call, so the test can count the calls and
// see what each one reported.
class RecordingImportDelegate : public quilt::WIFIImportViewDelegate {
 public:
  void WIFIImportViewDone(quilt::WIFIImportView& panel) override { done.push_back(panel.filepaths()); }
  std::vector<std::vector<std::string>> done;
};

// The panel has two free places and three uploads are posted. The first two paths are kept, the
// count reads "2", the button shows the ready title, and exactly JustComplete then Error are
// heard.
TEST_F(PanelTest, ImportPanelCountsPhotosAgainstTheFreePlaces) {
  auto panel = quilt::WIFIImportView::initWithFrameAvailableCount(panelFrame(), 2);
  auto delegate = std::make_shared<RecordingImportDelegate>();
  panel->setDelegate(delegate);
  show(panel);
  ASSERT_TRUE(panel->httpServer());
  EXPECT_TRUE(panel->httpServer()->isRunning());

  // The phone's Wi-Fi name wins over the second interface; a computer's own names are looked at after.
  panel->displayInfoUpdate(addresses({{"en1", "10.0.0.9"}, {"en0", "192.168.1.20"}}));
  EXPECT_EQ(panel->labelIP()->text(),
            "http://192.168.1.20:" + std::to_string(panel->httpServer()->port()) + "\n");
  // With only a loopback address found, the label shows the no-connection text. Its colour must
  // reach a 4.5:1 contrast ratio against the panel grey, the usual minimum for normal-size text.
  panel->displayInfoUpdate(addresses({{"lo", "127.0.0.1"}}));
  EXPECT_EQ(panel->labelIP()->text(), "Wifi: No Connection!\n");
  EXPECT_GE(gfx::contrastRatio(panel->labelIP()->textColor(), quilt::kPanelGrey), 4.5);

  for (int i = 0; i < 3; ++i)
    core::NotificationCenter::defaultCenter().post(
        quilt::kNewFileUploaded, {{"path", core::Value("/tmp/images/data_" + std::to_string(i))}});
  EXPECT_EQ(panel->filepaths(), (std::vector<std::string>{"/tmp/images/data_0", "/tmp/images/data_1"}));
  EXPECT_EQ(panel->labelCount()->text(), "2");
  EXPECT_EQ(panel->closeButton()->titleForState(ui::ControlStateNormal), quilt::localizedText("WIFI_READY"));
  EXPECT_EQ(sounds_,
            (std::vector<quilt::SoundEffect>{quilt::SoundEffect::JustComplete, quilt::SoundEffect::Error}));
  // Pressing the button must report done exactly once, carrying both kept paths.
  panel->buttonClicked();
  ASSERT_EQ(delegate->done.size(), 1u);
  EXPECT_EQ(delegate->done[0].size(), 2u);
}

// With no free place, one upload is refused: no path is kept, the count stays "0" and a single
// Error sound is heard.
TEST_F(PanelTest, ANoPlaceImportPanelOnlyComplains) {
  auto panel = quilt::WIFIImportView::initWithFrameAvailableCount(panelFrame(), 0);
  show(panel);
  core::NotificationCenter::defaultCenter().post(quilt::kNewFileUploaded,
                                                 {{"path", core::Value("/tmp/x.jpg")}});
  EXPECT_TRUE(panel->filepaths().empty());
  EXPECT_EQ(panel->labelCount()->text(), "0");
  EXPECT_EQ(sounds_, std::vector<quilt::SoundEffect>{quilt::SoundEffect::Error});
}

// Photos sent through the panel's own server once it is full: the browser is told, and the photo does
// not stay behind in the upload folder.
TEST_F(PanelTest, APhotoSentToAFullPanelIsRefusedAndDeleted) {
  // The panel has one free place, and both uploads go through the real server rather than a posted
  // notification. The first one is stored as data_0.jpg; the second gets a 403 with the tray-full
  // text, and the listing proves its file was removed.
  auto panel = quilt::WIFIImportView::initWithFrameAvailableCount(panelFrame(), 1);
  show(panel);
  ASSERT_TRUE(panel->httpServer()->isRunning());
  const uint16_t port = panel->httpServer()->port();
  const std::string photo = "\xFF\xD8\xFF\xE0 photo";
  const std::string first = wifi_test::talk(port, wifi_test::uploadRequest(photo));
  EXPECT_EQ(statusesOf(first), std::vector<int>{200});
  const std::string second = wifi_test::talk(port, wifi_test::uploadRequest(photo));
  EXPECT_EQ(statusesOf(second), std::vector<int>{403});
  EXPECT_EQ(wifi_test::bodyOf(second), "No more photos can be sent: the photo tray is full.");
  const std::string folder = quilt::ImportHTTPConnection::uploadFolder();
  EXPECT_EQ(panel->filepaths(), std::vector<std::string>{folder + "/data_0.jpg"});
  EXPECT_EQ(core::listDirectory(folder).value_or(std::vector<std::string>{}),
            std::vector<std::string>{"data_0.jpg"});
  EXPECT_EQ(sounds_,
            (std::vector<quilt::SoundEffect>{quilt::SoundEffect::JustComplete, quilt::SoundEffect::Error}));
}

// The blocker takes a port the system picks (setPort(0), then port() reads it). Storing that port
// in the setting makes the panel's own server fail to start, and the label must then mention the
// busy port number.
TEST_F(PanelTest, APortInUseIsShownToTheUser) {
  quilt::HTTPServer blocker;
  blocker.setPort(0);
  ASSERT_TRUE(blocker.start());
  core::UserDefaults::standard().set(quilt::kWiFiServerPortSetting, core::Value(int64_t{blocker.port()}));
  auto panel = quilt::WIFIImportView::initWithFrameAvailableCount(panelFrame(), 3);
  show(panel);
  EXPECT_FALSE(panel->httpServer()->isRunning());
  const std::string text = panel->labelIP()->text();
  EXPECT_NE(text.find(std::to_string(blocker.port())), std::string::npos) << text;
  // The address arriving later does not hide the failure.
  panel->displayInfoUpdate(addresses({{"en0", "192.168.1.20"}}));
  EXPECT_EQ(panel->labelIP()->text(), text);
}

// Sets up documents/dn with the collage, both thumbnails copied from a fixture photo, and two
// files that must never be served: dn/other.jpg, and save.dat one folder up.
class ExportPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    folder_ = core::documentsDirectory() + "/dn";
    ASSERT_TRUE(core::createDirectories(folder_));
    imagePath_ = folder_ + "/Quiltorama_20130501093000.jpg";
    // Exactly 1048576 bytes (3 leading bytes plus 1048573 'i'), so the export page must show
    // "Filesize: 1.00 MB".
    image_ = "\xFF\xD8\xFF" + std::string(1048576 - 3, 'i');
    wifi_test::writeText(imagePath_, image_);
    const auto thumb = core::readFile(std::string(QUILT_FIXTURE_DIR) + "/tray/photos/landscape_600x400.jpg");
    ASSERT_TRUE(thumb);
    ASSERT_TRUE(core::writeFileAtomically(folder_ + "/Thumbnial2X.jpg", *thumb));
    ASSERT_TRUE(core::writeFileAtomically(folder_ + "/Thumbnial.jpg", *thumb));
    wifi_test::writeText(folder_ + "/other.jpg", "OTHER");
    wifi_test::writeText(core::documentsDirectory() + "/save.dat", "SAVED WORK");
  }
  // The 1024 by 768 size passed here is what the page reports as the collage's dimension.
  std::shared_ptr<quilt::WIFIExportView> openPanel() {
    auto panel = quilt::WIFIExportView::initWithFrame(
        panelFrame(), {1024, 768}, imagePath_, folder_ + "/Thumbnial.jpg", folder_ + "/Thumbnial2X.jpg");
    show(panel);
    return panel;
  }
  std::string folder_, imagePath_, image_;
};

// Only three things are served: the page, the collage as an attachment with its exact bytes, and
// the 2X thumbnail with no Content-Disposition header. Other paths get 404 and a POST gets 405.
TEST_F(ExportPanelTest, ServesThePageTheCollageAndItsThumbnailOnly) {
  auto panel = openPanel();
  ASSERT_TRUE(panel->httpServer()->isRunning());
  const uint16_t port = panel->httpServer()->port();
  const std::string page = wifi_test::bodyOf(wifi_test::talk(port, "GET / HTTP/1.1\r\n\r\n"));
  for (const std::string expected :
       {"<title>Quiltorama Wi-Fi Exporter</title>", "<li>Name: Quiltorama_20130501093000.jpg</li>",
        "<li>Filesize: 1.00 MB</li>", "<li>Dimension: 1024 x 768 pixel</li>",
        "<img src=\"/dn/Thumbnial2X.jpg\"", "<a href=\"/dn/Quiltorama_20130501093000.jpg\">"}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  }
  const std::string download =
      wifi_test::talk(port, "GET /dn/Quiltorama_20130501093000.jpg HTTP/1.1\r\n\r\n");
  EXPECT_EQ(wifi_test::headerOf(download, "Content-Disposition"), "Attachment");
  EXPECT_EQ(wifi_test::bodyOf(download), image_);
  const std::string thumb = wifi_test::talk(port, "GET /dn/Thumbnial2X.jpg HTTP/1.1\r\n\r\n");
  EXPECT_EQ(statusesOf(thumb), std::vector<int>{200});
  EXPECT_EQ(wifi_test::headerOf(thumb, "Content-Disposition"), "");
  // Thumbnial.jpg is handed to the panel and written to disk, yet still answers 404 like the
  // unrelated files; only the 2X thumbnail the page links to is served.
  for (const char* hidden : {"/dn/other.jpg", "/save.dat", "/dn/../save.dat", "/dn/Thumbnial.jpg"}) {
    const std::string answer = wifi_test::talk(port, std::string("GET ") + hidden + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusesOf(answer), std::vector<int>{404}) << hidden;
  }
  EXPECT_EQ(statusesOf(wifi_test::talk(port, "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n")),
            std::vector<int>{405});
}

// In every language each panel's description shows all its words in its place under the title: set
// smaller where its lines would not all fit (the Japanese ones are more and taller), never left out.
TEST_F(ExportPanelTest, DescriptionShowsAllItsWordsInEveryLanguage) {
  // Every language is tried on both panels. Each panel is removed before the next one is built, so
  // every capture holds a single panel.
  for (const char* language : quilt::kLanguageCodes) {
    quilt::setLanguageOverride(std::string(language));
    for (const bool import : {true, false}) {
      const char* key = import ? "WIFI_DESC" : "WIFI_DESC_EXPORT";
      SCOPED_TRACE(std::string(language) + " " + key);
      std::shared_ptr<ui::View> panel;
      if (import) {
        panel = quilt::WIFIImportView::initWithFrameAvailableCount(panelFrame(), 5);
        show(panel);
      } else {
        panel = openPanel();
      }
      // The description box is 280 by 50 at x 20, at y 216 on the import panel and 246 on the
      // export panel. It is converted to window coordinates (nullptr target) because the capture
      // covers the whole screen.
      const gfx::Rect place = panel->convertRectToView({20, import ? 216.0 : 246.0, 280, 50}, nullptr);
      const drawn_text::Drawn drawn = drawn_text::drawnIn(*host_->captureScreen(), place);
      // Blanks are ignored because line breaks and spacing may differ when the text is set smaller
      // to fit; the words themselves must all be there, and none may be cut.
      EXPECT_EQ(drawn_text::withoutBlanks(drawn.text), drawn_text::withoutBlanks(quilt::localizedText(key)));
      EXPECT_FALSE(drawn.cut);
      panel->removeFromSuperview();
    }
  }
  // The override is cleared so later tests see the default language.
  quilt::setLanguageOverride(std::nullopt);
}

// 1048576 bytes is 1.00 MB. One byte less stays in kilobytes: 1048575 / 1024 = 1023.999…, which is
// shown to two places as "1024.00 KB". 512 bytes is "0.50 KB".
TEST(ExportPage, SizesAndDates) {
  EXPECT_EQ(quilt::ExportHTTPConnection::sizeText(1048576), "1.00 MB");
  EXPECT_EQ(quilt::ExportHTTPConnection::sizeText(1048575), "1024.00 KB");
  EXPECT_EQ(quilt::ExportHTTPConnection::sizeText(512), "0.50 KB");
  // Local time: a moment late in the UTC day is the next day east of Greenwich.
  setenv("TZ", "Asia/Tokyo", 1);
  tzset();
  EXPECT_EQ(quilt::ExportHTTPConnection::dateText(1367444400), "2013.05.02");  // 2013-05-01 21:40 UTC
  // The default zone is restored so the tests that follow are not affected by the Tokyo setting.
  unsetenv("TZ");
  tzset();
}

// The captures run once per phone height: the 480-point cases here, the Tall ones in a process that
// plays the 568-point phone.
class CaptureTest : public ExportPanelTest {
 protected:
  // The height a capture subclass needs; TallCaptureTest asks for 568. SetUp skips before
  // ExportPanelTest::SetUp runs, so a skipped case writes no files.
  virtual double screenHeight() const { return 480; }
  void SetUp() override {
    if (core::deviceProfile().screenHeight != screenHeight())
      GTEST_SKIP() << "needs the " << screenHeight() << "-point device profile";
    ExportPanelTest::SetUp();
  }
  // The address look-up and the announcement answer on the main loop, the look-up from a thread of its own:
  // both must have arrived before the fixed texts are set, or a late answer replaces them in the capture.
  template <typename Panel>
  static void waitForTheNetworkAnswers(const Panel& panel) {
    // The IP label must become non-empty within the limit or the test stops. The announcement is
    // only waited for, since its absence does not stop the capture.
    core::RunLoop& loop = core::RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return !panel->labelIP()->text().empty(); }, 20));
    loop.runUntil([&] { return !panel->labelAnnouncement()->text().empty(); }, 20);
  }
  // The fixed address and announcement replace whatever the network answered, so the capture does
  // not depend on the machine's addresses. One upload is posted before the capture is compared.
  void captureImportPanel() {
    auto panel = quilt::WIFIImportView::initWithFrameAvailableCount(panelFrame(), 5);
    show(panel);
    waitForTheNetworkAnswers(panel);
    panel->labelIP()->setText("http://192.168.1.20:8080\n");
    panel->labelAnnouncement()->setText(quilt::localizedText("WIFI_NOT_PUBLISHED"));
    core::NotificationCenter::defaultCenter().post(quilt::kNewFileUploaded,
                                                   {{"path", core::Value("/tmp/a.jpg")}});
    EXPECT_TRUE(matches("import_panel"));
  }
  void captureExportPanel() {
    auto panel = openPanel();
    waitForTheNetworkAnswers(panel);
    panel->labelIP()->setText("http://192.168.1.20:8080\n");
    panel->labelAnnouncement()->setText(quilt::localizedText("WIFI_NOT_PUBLISHED"));
    EXPECT_TRUE(matches("export_panel"));
  }
};

class TallCaptureTest : public CaptureTest {
 protected:
  double screenHeight() const override { return 568; }
};

// In a given process only one pair of these four tests runs: the other pair skips because the
// device profile height does not match.
TEST_F(CaptureTest, ImportPanel) {
  captureImportPanel();
}
TEST_F(CaptureTest, ExportPanel) {
  captureExportPanel();
}
TEST_F(TallCaptureTest, ImportPanel) {
  captureImportPanel();
}
TEST_F(TallCaptureTest, ExportPanel) {
  captureExportPanel();
}

}  // namespace
