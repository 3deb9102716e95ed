// The server's announcement through a real avahi-daemon, found again by browsing for it with
// avahi-browse. Needs a daemon of its own: tests/wifi/announcement_test.sh starts one on a private
// D-Bus system bus in a private network namespace and runs these cases there; anywhere else they skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/run_loop.h"
#include "tests/core/scratch_folder.h"
#include "tests/wifi/wifi_test_support.h"
#include "wifi/http_server.h"

namespace {

// One resolved service of an `avahi-browse -rpt` listing: "=;lo;IPv4;name;type;domain;host;address;port;txt".
struct Found {
  std::string name, address;
  int port = 0;
};

// The listing escapes a name: dots, semicolons and backslashes as "\." and the like, spaces and other
// characters as "\DDD" (decimal), as in "Quiltorama\032Test".
std::string unescapedName(const std::string& field) {
  std::string name;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
        std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
      name += static_cast<char>(std::stoi(field.substr(i + 1, 3)));
      i += 3;
    } else if (field[i] == '\\' && i + 1 < field.size()) {
      name += field[++i];
    } else {
      name += field[i];
    }
  }
  return name;
}

std::vector<Found> browseHttpServices() {
  return net_test::onWorker([] {
    std::vector<Found> found;
    FILE* listing = popen("avahi-browse --resolve --parsable --terminate _http._tcp 2>/dev/null", "r");
    if (!listing) return found;
    char line[1024];
    while (fgets(line, sizeof line, listing)) {
      std::vector<std::string> fields;
      std::stringstream stream(line);
      for (std::string field; std::getline(stream, field, ';');) fields.push_back(field);
      if (fields.size() >= 9 && fields[0] == "=" && fields[2] == "IPv4")
        found.push_back({unescapedName(fields[3]), fields[7], std::atoi(fields[8].c_str())});
    }
    pclose(listing);
    return found;
  });
}

class RealAnnouncement : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("QUILT_PRIVATE_AVAHI"))
      GTEST_SKIP() << "needs an avahi-daemon of its own: tests/wifi/announcement_test.sh runs this";
    root_ = quilt_test::makeScratchFolder("announcement");
    wifi_test::writeText(root_ + "/index.html", "<p>announced</p>");
  }

  // Starts a server announcing itself under the name and waits for the outcome.
  std::optional<net::BonjourService::State> startAnnounced(quilt::HTTPServer& server,
                                                           const std::string& name) {
    std::optional<net::BonjourService::State> outcome;
    server.setDocumentRoot(root_);
    server.setPort(0);
    server.setType("_http._tcp.");
    server.setName(name);
    server.setPublicationHandler([&](net::BonjourService::State state, const std::string& detail) {
      if (state != net::BonjourService::State::Publishing) outcome = state;
      if (state == net::BonjourService::State::Failed) ADD_FAILURE() << "not announced: " << detail;
    });
    if (!server.start()) return std::nullopt;
    core::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 10);
    server.setPublicationHandler(nullptr);
    return outcome;
  }

  std::string root_;
};

TEST_F(RealAnnouncement, BrowsingFindsTheServerUnderItsNameAndPortAndItServesThere) {
  quilt::HTTPServer server;
  ASSERT_EQ(startAnnounced(server, "Quiltorama Test"), net::BonjourService::State::Published);
  EXPECT_EQ(server.publishedName(), "Quiltorama Test");

  const std::vector<Found> found = browseHttpServices();
  const Found* ours = nullptr;
  for (const Found& service : found)
    if (service.name == "Quiltorama Test") ours = &service;
  std::string names;
  for (const Found& service : found) names += " \"" + service.name + "\"";
  ASSERT_NE(ours, nullptr) << "browsing found none of ours, only" << names;
  EXPECT_EQ(ours->port, server.port());
  EXPECT_EQ(ours->address, "127.0.0.1");
  EXPECT_EQ(wifi_test::bodyOf(wifi_test::talk(static_cast<uint16_t>(ours->port), "GET / HTTP/1.1\r\n\r\n")),
            "<p>announced</p>");

  // Stopping withdraws the name; the daemon's cache lets its own records go about a second after their
  // withdrawal is sent.
  server.stop();
  bool withdrawn = false;
  for (int attempt = 0; attempt < 10 && !withdrawn; ++attempt) {
    const std::vector<Found> now = browseHttpServices();
    withdrawn =
        std::none_of(now.begin(), now.end(), [](const Found& s) { return s.name == "Quiltorama Test"; });
    if (!withdrawn) usleep(500 * 1000);
  }
  EXPECT_TRUE(withdrawn) << "still announced 5 s after the server stopped";
}

TEST_F(RealAnnouncement, ASecondServerWithTheSameNameIsAnnouncedUnderAnotherOne) {
  quilt::HTTPServer first, second;
  ASSERT_EQ(startAnnounced(first, "Quiltorama Twin"), net::BonjourService::State::Published);
  ASSERT_EQ(startAnnounced(second, "Quiltorama Twin"), net::BonjourService::State::Published);
  EXPECT_EQ(first.publishedName(), "Quiltorama Twin");
  EXPECT_NE(second.publishedName(), "Quiltorama Twin");
  EXPECT_EQ(second.publishedName().rfind("Quiltorama Twin", 0), 0u) << second.publishedName();

  std::vector<int> ports;
  for (const Found& service : browseHttpServices())
    if (service.name == first.publishedName() || service.name == second.publishedName())
      ports.push_back(service.port);
  std::sort(ports.begin(), ports.end());
  std::vector<int> expected = {first.port(), second.port()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ports, expected);
}

}  // namespace
