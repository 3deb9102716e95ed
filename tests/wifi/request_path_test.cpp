// Request paths: the traversal corpus against the resolver and against a running server, whose folder
// sits next to a secret file that no spelling of a path may reach.
#include "wifi/request_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/core/scratch_folder.h"
#include "tests/wifi/wifi_test_support.h"
#include "wifi/http_connection.h"
#include "wifi/http_server.h"

namespace {

struct TraversalCase {
  std::string target;
  const char* why;
};

// Each of these names something outside the served folder (or nothing at all).
std::vector<TraversalCase> traversalCorpus() {
  return {
      {"/../secret.txt", "plain dot-dot"},
      {"/docs/../../secret.txt", "dot-dot after a folder"},
      {"/%2e%2e/secret.txt", "encoded dots"},
      {"/%2E%2E%2Fsecret.txt", "encoded dots and slash"},
      {"/.%2e/secret.txt", "half encoded"},
      {"/%252e%252e/secret.txt", "double encoded (decoded once it is a plain name)"},
      {"/..%5csecret.txt", "encoded backslash"},
      {"/..\\secret.txt", "backslash"},
      {"//etc/passwd", "absolute path after the slash"},
      {"/%2fetc%2fpasswd", "encoded absolute path"},
      {"/ten.txt%00.html", "encoded NUL"},
      {"/link-out/secret.txt", "symbolic link to the parent folder"},
      {"/secret-link.txt", "symbolic link to the secret file"},
      {"/" + std::string(5000, 'a'), "very long path"},
      {"/" +
           [] {
             std::string deep;
             for (int i = 0; i < 400; ++i) deep += "../";
             return deep;
           }() +
           "etc/passwd",
       "very deep dot-dots"},
      {"/%", "broken escape"},
      {"/%zz", "broken escape digits"},
      {"/%e2%80%ae..", "odd bytes then dots"},
  };
}

class RequestPathTest : public testing::Test {
 protected:
  void SetUp() override {
    base_ = quilt_test::makeScratchFolder("request-path");
    root_ = base_ + "/root";
    ASSERT_TRUE(core::createDirectories(root_ + "/docs"));
    wifi_test::writeText(base_ + "/secret.txt", "SECRET");
    wifi_test::writeText(root_ + "/ten.txt", "0123456789");
    ASSERT_EQ(symlink("..", (root_ + "/link-out").c_str()), 0);
    ASSERT_EQ(symlink((base_ + "/secret.txt").c_str(), (root_ + "/secret-link.txt").c_str()), 0);
  }
  // "public/": a file, links to it, to a file of the root and to the root, a FIFO and a folder.
  void makePublicFolder() {
    ASSERT_TRUE(core::createDirectories(root_ + "/public/folder"));
    wifi_test::writeText(root_ + "/public/own.txt", "OWN");
    ASSERT_EQ(symlink("own.txt", (root_ + "/public/to-own.txt").c_str()), 0);
    ASSERT_EQ(symlink("../ten.txt", (root_ + "/public/to-root-file.txt").c_str()), 0);
    ASSERT_EQ(symlink("..", (root_ + "/public/to-root").c_str()), 0);
    ASSERT_EQ(mkfifo((root_ + "/public/fifo").c_str(), 0600), 0);
  }
  std::string base_, root_;
};

TEST_F(RequestPathTest, ResolvesPathsInsideTheFolder) {
  struct Case {
    const char* target;
    const char* relative;
  };
  for (const Case& c : {Case{"/ten.txt", "ten.txt"}, Case{"/", "index.html"},
                        Case{"/docs/", "docs/index.html"}, Case{"/docs/../ten.txt", "ten.txt"},
                        Case{"/./docs//a%20b.txt?x=1", "docs/a b.txt"}, Case{"/%252e%252e/x", "%2e%2e/x"}}) {
    const auto resolved = quilt::resolveRequestPath(root_, c.target);
    ASSERT_TRUE(resolved) << c.target;
    EXPECT_EQ(resolved->relative, c.relative) << c.target;
    EXPECT_EQ(resolved->filePath, root_ + "/" + c.relative) << c.target;
  }
}

TEST_F(RequestPathTest, TraversalCorpusNeverLeavesTheFolder) {
  for (const auto& c : traversalCorpus()) {
    const auto resolved = quilt::resolveRequestPath(root_, c.target);
    if (resolved) {
      EXPECT_EQ(resolved->filePath.rfind(root_ + "/", 0), 0u) << c.why;
      std::string contents;
      const auto bytes = core::readFile(resolved->filePath);
      if (bytes) contents.assign(bytes->begin(), bytes->end());
      EXPECT_EQ(contents.find("SECRET"), std::string::npos) << c.why;
    }
  }
}

TEST_F(RequestPathTest, TraversalCorpusAgainstTheRunningServer) {
  quilt::HTTPServer server;
  server.setDocumentRoot(root_);
  server.setPort(0);
  ASSERT_TRUE(server.start());
  for (const auto& c : traversalCorpus()) {
    const std::string answer =
        wifi_test::talk(server.port(), "GET " + c.target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(answer.find("SECRET"), std::string::npos) << c.why;
    EXPECT_EQ(answer.find("root:"), std::string::npos) << c.why;
    const auto statuses = wifi_test::statusesOf(answer);
    EXPECT_TRUE(statuses.empty() || statuses.front() == 404 || statuses.front() == 400)
        << c.why << ": " << answer;
  }
  // The folder's own file is still served.
  EXPECT_EQ(wifi_test::bodyOf(wifi_test::talk(server.port(), "GET /ten.txt HTTP/1.1\r\n\r\n")), "0123456789");
}

// What the served folder opens: the file the resolver names, judged where it really lies, and only a
// regular file.
TEST_F(RequestPathTest, TheServedFolderOpensWhatTheResolverNamesWhereItReallyLies) {
  makePublicFolder();
  const quilt::ServedFolder folder(root_ + "/");
  ASSERT_TRUE(folder.isOpen());
  const auto contentsOf = [](const quilt::ServedFile& file) {
    std::string text(file.size, '\0');
    return pread(file.fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) ? text : "";
  };
  struct Case {
    std::string target;
    bool publicOnly;       // what may be served: only below "public/", or everything
    const char* relative;  // where the opened file lies; nothing opened without one
    const char* contents;
  };
  const Case cases[] = {
      {"/ten.txt", false, "ten.txt", "0123456789"},
      {"/public/own.txt", true, "public/own.txt", "OWN"},
      {"/public/./folder/../own.txt", true, "public/own.txt", "OWN"},
      {"/public/to-own.txt", true, "public/own.txt", "OWN"},
      {"/public/to-root-file.txt", false, "ten.txt", "0123456789"},
      {"/public/to-root-file.txt", true, nullptr, ""},
      {"/public/to-root/ten.txt", true, nullptr, ""},
      {"/public/fifo", false, nullptr, ""},
      {"/public/folder", false, nullptr, ""},
      {"/public/missing.txt", false, nullptr, ""},
      {"/ten.txt", true, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + (c.publicOnly ? " (public only)" : ""));
    const auto file = folder.open(c.target, [&](const std::string& relative) {
      return !c.publicOnly || relative.starts_with("public/");
    });
    ASSERT_EQ(file.has_value(), c.relative != nullptr);
    if (!file) continue;
    EXPECT_EQ(file->path.relative, c.relative);
    EXPECT_EQ(file->path.filePath, root_ + "/" + c.relative);
    EXPECT_EQ(contentsOf(*file), c.contents);
    // The resolver names the same place.
    EXPECT_EQ(quilt::resolveRequestPath(root_, c.target)->relative, c.relative);
  }
  for (const auto& c : traversalCorpus()) {
    const auto file = folder.open(c.target, [](const std::string&) { return true; });
    if (file) {
      EXPECT_EQ(contentsOf(*file).find("SECRET"), std::string::npos) << c.why;
    }
  }
}

// Serves only what lies below "public/", as the panels serve only their page's resources.
class PublicOnlyConnection : public quilt::HTTPConnection {
 public:
  using HTTPConnection::HTTPConnection;
  bool isServablePath(const std::string& relativePath) override {
    return relativePath.starts_with("public/");
  }
};

TEST_F(RequestPathTest, ServedFilesAreJudgedByWhatTheyAreAndWhereTheyReallyLie) {
  makePublicFolder();
  quilt::HTTPServer server;
  server.setDocumentRoot(root_);
  server.setPort(0);
  server.setConnectionClass<PublicOnlyConnection>();
  ASSERT_TRUE(server.start());
  struct Case {
    const char* target;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"/public/own.txt", 200, "OWN"},
      {"/public/to-own.txt", 200, "OWN"},     // a link that stays among the served files
      {"/public/to-root-file.txt", 404, ""},  // a link to a file of the root that is not served
      {"/public/to-root/ten.txt", 404, ""},   // the same through a linked folder
      {"/public/fifo", 404, ""},              // no regular file: never opened to wait for a writer
      {"/public/folder", 404, ""},
  };
  for (const Case& c : cases) {
    const auto [answer, readerWaited] = net_test::onWorker([&] {
      const int client = net_test::connectToLoopback(server.port());
      const timeval wait{3, 0};
      setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      const std::string request = std::string("GET ") + c.target + " HTTP/1.1\r\nHost: x\r\n\r\n";
      (void)!send(client, request.data(), request.size(), MSG_NOSIGNAL);
      shutdown(client, SHUT_WR);
      const std::string reply = net_test::readToEndAndClose(client);
      // A server stuck opening the FIFO would still hold it open for reading: a writer frees it.
      const int writer = open((root_ + "/public/fifo").c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
      return std::make_pair(reply, writer >= 0);
    });
    EXPECT_EQ(wifi_test::statusesOf(answer), std::vector<int>{c.status}) << c.target;
    EXPECT_EQ(wifi_test::bodyOf(answer), c.body) << c.target;
    EXPECT_FALSE(readerWaited) << c.target;
  }
}

}  // namespace
