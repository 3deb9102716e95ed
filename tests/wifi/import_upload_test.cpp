// Uploads into the Wi-Fi import server on loopback, posted as the upload page's script posts them (one
// photo per multipart POST, the photo's part typed application/octet-stream): accepted JPEGs stored and
// reported, refused uploads deleted with their reason, and nothing of Documents served but the pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/notification_center.h"
#include "platform/core/paths.h"
#include "platform/core/user_defaults.h"
#include "tests/wifi/wifi_test_support.h"
#include "wifi/http_server.h"
#include "wifi/import_http_connection.h"
#include "wifi/web_page.h"
#include "wifi/wifi_settings.h"

namespace {

using wifi_test::statusesOf;

using wifi_test::kUploadBoundary;
using wifi_test::uploadBody;
using wifi_test::uploadRequest;

// Builds size bytes that start with a fixed four-byte header and are padded with fill;
// jpegBytes(10, 'c') is that header plus six 'c'. Because resize also shrinks, a size under 4
// would cut the header itself.
std::string jpegBytes(size_t size, char fill) {
  std::string bytes = "\xFF\xD8\xFF\xE0";
  bytes.resize(size, fill);
  return bytes;
}

// Each test starts with an empty upload folder, the installed pages, a Documents file holding the
// marker "ACCOUNTS" that no answer may contain, a server listening on loopback, and a list of the
// paths reported by upload notifications.
class ImportUploadTest : public testing::Test {
 protected:
  void SetUp() override {
    // A limit of 100000 makes the 100001-byte and 300000-byte cases below go over it. TearDown
    // removes the setting again.
    core::UserDefaults::standard().set(quilt::kWiFiUploadLimitSetting, core::Value(int64_t{100000}));
    // Removing and recreating the folder means storedFiles() sees only this test's files, so its
    // emptiness and count checks are exact.
    ASSERT_TRUE(core::removeTree(quilt::ImportHTTPConnection::uploadFolder()));
    ASSERT_TRUE(core::createDirectories(quilt::ImportHTTPConnection::uploadFolder()));
    ASSERT_TRUE(quilt::installWebResources(core::documentsDirectory()));
    // The marker text lets ServesItsPagesAndNothingElseOfDocuments detect this file leaking
    // through any answer, including a 404 body.
    wifi_test::writeText(core::documentsDirectory() + "/upload.sqlite", "ACCOUNTS");
    server_.setConnectionClass<quilt::ImportHTTPConnection>();
    server_.setDocumentRoot(core::documentsDirectory());
    // Port 0 lets the system pick a free port; the tests read the chosen one back through
    // server_.port().
    server_.setPort(0);
    ASSERT_TRUE(server_.start());
    // The observer appends the notification's "path" entry, so reported_ keeps the order in which
    // the server announced stored files.
    observer_ = core::NotificationCenter::defaultCenter().addObserver(
        quilt::kNewFileUploaded, [this](const core::Notification& note) {
          reported_.push_back(*note.userInfo.at("path").asString());
        });
  }
  // Only the limit setting is undone here; the next SetUp empties the upload folder.
  void TearDown() override { core::UserDefaults::standard().remove(quilt::kWiFiUploadLimitSetting); }

  // A folder that cannot be listed reads as an empty list, so it counts as "nothing stored".
  std::vector<std::string> storedFiles() {
    return core::listDirectory(quilt::ImportHTTPConnection::uploadFolder())
        .value_or(std::vector<std::string>{});
  }
  // An unreadable file yields "(missing)", which makes a comparison fail with a readable value
  // instead of dereferencing an empty result.
  std::string contentsOf(const std::string& path) {
    const auto bytes = core::readFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
  }

  quilt::HTTPServer server_;
  // Filled only by the observer set up in SetUp, one path per kNewFileUploaded notification.
  std::vector<std::string> reported_;
  core::ObserverToken observer_;
};

// All three requests go out together on one connection. The expected answer is one 200 per
// request, with the files named data_0, data_1 and data_2 in arrival order; the 10-byte photo
// shows that small files are taken too.
TEST_F(ImportUploadTest, ThreePhotosOnOneConnectionAreStoredAndReportedInOrder) {
  const std::string photos[] = {jpegBytes(5000, 'a'), jpegBytes(70000, 'b'), jpegBytes(10, 'c')};
  const std::string answer = wifi_test::talk(
      server_.port(), uploadRequest(photos[0]) + uploadRequest(photos[1]) + uploadRequest(photos[2]));
  EXPECT_EQ(statusesOf(answer), (std::vector<int>{200, 200, 200}));
  const std::string folder = quilt::ImportHTTPConnection::uploadFolder();
  ASSERT_EQ(reported_, (std::vector<std::string>{folder + "/data_0.jpg", folder + "/data_1.jpg",
                                                 folder + "/data_2.jpg"}));
  // Streaming i names which photo differed.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(contentsOf(reported_[i]), photos[i]) << i;
}

// Each case uses its own connection, and its why text is printed beside any failed check.
TEST_F(ImportUploadTest, RefusedUploadsAreDeletedAndTheBrowserIsToldWhy) {
  struct Case {
    std::string request;
    int status;
    const char* why;
  };
  // This request has no Content-Type, so no boundary can be found, and it carries 3 body bytes.
  const std::string noBoundary = "POST /upload HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
  const Case cases[] = {
      {uploadRequest("GIF89a not a photo"), 415, "not a JPEG by its first bytes"},
      {uploadRequest(jpegBytes(100001, 'x')), 413, "over the limit after the form's overhead"},
      {uploadRequest(jpegBytes(300000, 'x')), 413, "announced far over the limit: refused unread"},
      {uploadRequest("\xFF\xD8"), 415, "too short to be a JPEG"},
      {noBoundary, 400, "no boundary: no photo"},
      {"POST /upload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + kUploadBoundary +
           "\r\nContent-Length: 0\r\n\r\n",
       400, "empty body"},
  };
  for (const Case& c : cases) {
    const std::string answer = wifi_test::talk(server_.port(), c.request);
    // Checked first so that front() is never called on an empty vector.
    ASSERT_FALSE(statusesOf(answer).empty()) << c.why;
    EXPECT_EQ(statusesOf(answer).front(), c.status) << c.why;
    // Checked after every case, so a leftover file is blamed on the case that left it.
    EXPECT_TRUE(storedFiles().empty()) << c.why;
  }
  // No refused upload may post a notification.
  EXPECT_TRUE(reported_.empty());
}

// The page shows the reply's text beside the photo: a photo refused by its announced length, before a byte
// of it is read, is told the limit just as one found over it while being read.
TEST_F(ImportUploadTest, APhotoOverTheLimitIsToldTheLimitWhetherReadOrNot) {
  // 1 << 20 is 1048576 bytes, which the reply states as "1 MB".
  core::UserDefaults::standard().set(quilt::kWiFiUploadLimitSetting, core::Value(int64_t{1} << 20));
  // No body bytes follow these headers, so a 413 here can only come from the announced
  // Content-Length of 5000000.
  const std::string announcedFarOver =
      "POST /upload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + kUploadBoundary +
      "\r\nContent-Length: 5000000\r\n\r\n";
  // A photo 1000 bytes over the limit, which is only found out while it is read.
  const std::string readOver = uploadRequest(jpegBytes((1 << 20) + 1000, 'x'));
  for (const std::string& request : {announcedFarOver, readOver}) {
    const std::string answer = wifi_test::talk(server_.port(), request);
    // Exactly one response is expected; on failure its first 200 characters are shown.
    ASSERT_EQ(statusesOf(answer), std::vector<int>{413}) << answer.substr(0, 200);
    EXPECT_EQ(wifi_test::bodyOf(answer), "The photo is larger than 1 MB.");
    // "The photo is larger than 1 MB." has 30 characters, so the length header must say 30 in both
    // cases.
    EXPECT_EQ(wifi_test::headerOf(answer, "Content-Length"), "30");
  }
  EXPECT_TRUE(storedFiles().empty());
}

TEST_F(ImportUploadTest, ACutOffUploadLeavesNothingAndNeverMixesWithTheNext) {
  // The client leaves halfway through its photo.
  const std::string full = uploadRequest(jpegBytes(50000, 'a'));
  // Only the first half of the request's bytes is sent.
  wifi_test::talk(server_.port(), full.substr(0, full.size() / 2));
  // Waits until the server has no connections left, with 5 as the limit, so the folder is checked
  // only after the cut-off connection is gone.
  core::RunLoop::main().runUntil([&] { return server_.numberOfHTTPConnections() == 0; }, 5);
  EXPECT_TRUE(storedFiles().empty());
  // A photo posted to the page is kept but not reported; the next upload on the same connection is a
  // file of its own.
  const std::string answer = wifi_test::talk(
      server_.port(), uploadRequest(jpegBytes(100, 'p'), "/") + uploadRequest(jpegBytes(200, 'q')));
  EXPECT_EQ(statusesOf(answer), (std::vector<int>{200, 200}));
  // One notification for two stored files: the photo posted to "/" is on disk but was not
  // reported.
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(contentsOf(reported_[0]), jpegBytes(200, 'q'));
  EXPECT_EQ(storedFiles().size(), 2u);
}

// One photo is taken per upload, as the page sends them: a second file in the same body is not stored, and
// the answer tells the sender so.
TEST_F(ImportUploadTest, ASecondPhotoInOneUploadIsRefusedInTheAnswer) {
  const std::string& b = kUploadBoundary;
  // Two parts that both name a file and neither gives a Content-Type; only the first should be
  // kept.
  const std::string body = "--" + b +
                           "\r\nContent-Disposition: form-data; name=\"a\"; filename=\"a.jpg\"\r\n\r\n" +
                           jpegBytes(300, 'a') + "\r\n--" + b +
                           "\r\nContent-Disposition: form-data; name=\"b\"; filename=\"b.jpg\"\r\n\r\n" +
                           jpegBytes(400, 'b') + "\r\n--" + b + "--\r\n";
  // Content-Length is the exact size of the body, so the server reads the whole body, including
  // the second part.
  const std::string answer = wifi_test::talk(
      server_.port(), "POST /upload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + b +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  // The answer is 400 even though the first photo is stored and reported below.
  EXPECT_EQ(statusesOf(answer), std::vector<int>{400});
  EXPECT_EQ(wifi_test::bodyOf(answer), "Only the first photo was added: send one photo per upload.");
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(contentsOf(reported_[0]), jpegBytes(300, 'a'));
  EXPECT_EQ(storedFiles().size(), 1u);
}

// A photo's bytes may hold CR LF, "--" and the boundary followed by something else: that is no delimiter
// line, and the photo is stored whole and accepted alone.
TEST_F(ImportUploadTest, APhotoHoldingTheBoundaryIsStoredWhole) {
  // After CR LF, "--" and the boundary comes "X", so this is no delimiter line and every byte
  // belongs to the photo.
  const std::string photo =
      jpegBytes(200, 'a') + "\r\n--" + kUploadBoundary + "X\xFF\xFE\r\n\r\n" + jpegBytes(300, 'b');
  const std::string answer = wifi_test::talk(server_.port(), uploadRequest(photo));
  // On failure the reply's body, which carries the server's reason, is printed.
  EXPECT_EQ(statusesOf(answer), std::vector<int>{200}) << wifi_test::bodyOf(answer);
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(contentsOf(reported_[0]), photo);
  EXPECT_EQ(storedFiles().size(), 1u);
}

// Four page resources must answer 200. The database, reached directly, through "..", through a
// percent-encoded "..", by the bare folder name or with a query string, must answer 404.
TEST_F(ImportUploadTest, ServesItsPagesAndNothingElseOfDocuments) {
  struct Case {
    std::string target;
    int status;
  };
  const Case cases[] = {
      {"/", 200},
      {"/WebResource/css/default.css", 200},
      {"/WebResource/scripts/upload.js", 200},
      {"/WebResource/images/logo.png", 200},
      {"/upload.sqlite", 404},
      {"/WebResource/../upload.sqlite", 404},
      {"/WebResource/%2e%2e/upload.sqlite", 404},
      {"/WebResource", 404},
      {"/upload?x=1", 404},  // the target is compared as sent
  };
  for (const Case& c : cases) {
    // Each request is a bare GET on its own connection, with no Host header.
    const std::string answer = wifi_test::talk(server_.port(), "GET " + c.target + " HTTP/1.1\r\n\r\n");
    ASSERT_FALSE(statusesOf(answer).empty()) << c.target;
    EXPECT_EQ(statusesOf(answer).front(), c.status) << c.target;
    // The marker may not appear anywhere in the answer, headers and body alike.
    EXPECT_EQ(answer.find("ACCOUNTS"), std::string::npos) << c.target;
  }
  const std::string page = wifi_test::bodyOf(wifi_test::talk(server_.port(), "GET / HTTP/1.1\r\n\r\n"));
  EXPECT_NE(page.find("<title>Quiltorama Wi-Fi Uploader</title>"), std::string::npos);
  // The page must point its upload script at /upload, the target the upload tests post to.
  EXPECT_NE(page.find("'script': '/upload'"), std::string::npos);
  const std::string css =
      wifi_test::talk(server_.port(), "GET /WebResource/css/default.css HTTP/1.1\r\n\r\n");
  EXPECT_EQ(wifi_test::headerOf(css, "Content-type"), "text/css");
}

// Goes through the HTTP client rather than raw bytes. The body comes from uploadBody with the test
// boundary, and success is a 200 whose body reads "OK".
TEST_F(ImportUploadTest, TheHttpClientUploadsWhatThePageScriptPosts) {
  // The request starts as a GET to /upload and is switched to POST below.
  net::HttpRequest request = net_test::get("http://127.0.0.1:" + std::to_string(server_.port()) + "/upload");
  request.method = "POST";
  request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + kUploadBoundary);
  const std::string body = uploadBody(jpegBytes(20000, 'z'));
  request.body.assign(body.begin(), body.end());
  const auto reply = net_test::sendFromWorker(request);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusCode, 200);
  EXPECT_EQ(reply->bodyText(), "OK");
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(contentsOf(reported_[0]), jpegBytes(20000, 'z'));
}

// Unlike the page's part, this one is typed image/jpeg; it must still be stored and reported.
TEST_F(ImportUploadTest, APlainFormPostOfOnePhotoIsStoredToo) {
  // What `curl -F photo=@photo.jpg` or a form without the page's script sends: one part naming its file,
  // typed image/jpeg.
  net::HttpRequest request = net_test::get("http://127.0.0.1:" + std::to_string(server_.port()) + "/upload");
  request.method = "POST";
  request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + kUploadBoundary);
  const std::string body = "--" + kUploadBoundary +
                           "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"photo.jpg\"\r\n"
                           "Content-Type: image/jpeg\r\n\r\n" +
                           jpegBytes(3000, 'q') + "\r\n--" + kUploadBoundary + "--\r\n";
  request.body.assign(body.begin(), body.end());
  const auto reply = net_test::sendFromWorker(request);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->statusCode, 200);
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(contentsOf(reported_[0]), jpegBytes(3000, 'q'));
}

}  // namespace
