// The map's tile cache: how long a reply's headers let a tile be kept, and what the cache gives back from
// files it wrote, files that were damaged since, and a folder over its size.
#include "platform/media/tile_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

#include "platform/core/files.h"

namespace {

class TileCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = (std::filesystem::temp_directory_path() /
              ("tile-cache-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The only file in the cache folder.
  std::string onlyFile() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::string() : files[0];
  }

  std::string folder;
};

TEST(TileLifetimeTest, TheRepliesCachingHeadersDecide) {
  struct Case {
    net::HttpHeaders headers;
    std::optional<double> lifetime;
  } const cases[] = {
      {{{"Cache-Control", "max-age=604800"}}, 604800},
      {{{"cache-control", "public, MAX-AGE=60 , stale-while-revalidate=30"}}, 60},
      {{{"Cache-Control", "no-store, max-age=60"}}, std::nullopt},
      {{{"Cache-Control", "no-cache"}}, 0},
      {{{"Cache-Control", "max-age=99999999999999999999999"}}, 10.0 * 365 * 24 * 3600},
      {{{"Cache-Control", "max-age=-5"},
        {"Expires", "Thu, 01 Jan 1970 00:01:40 GMT"},
        {"Date", "Thu, 01 Jan 1970 00:00:40 GMT"}},
       60},
      {{{"Cache-Control", "max-age=12abc"}}, media::kHeuristicLifetime},
      {{{"Expires", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Date", "Sun, 06 Nov 1994 08:48:37 GMT"}}, 60},
      {{{"Expires", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Date", "Mon, 07 Nov 1994 08:49:37 GMT"}}, 0},
      {{{"Expires", "0"}}, 0},
      {{{"Expires", "yesterday"}}, 0},
      {{{"ETag", "\"x\""}}, media::kHeuristicLifetime},
      {{}, media::kHeuristicLifetime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headers.empty() ? "no headers" : c.headers[0].second);
    EXPECT_EQ(media::freshnessLifetime(c.headers), c.lifetime);
  }
}

TEST(TileLifetimeTest, OnlyWellFormedHttpDatesAreDates) {
  EXPECT_EQ(media::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777.0);
  EXPECT_EQ(media::parseHttpDate(" Thu, 01 Jan 1970 00:00:00 GMT "), 0.0);
  for (const char* bad :
       {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Nox 1994 08:49:37 GMT",
        "Sun, 32 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC",
        "Sun, 0x Nov 1994 08:49:37 GMT", "Sun, 06 Nov -994 08:49:37 GMT", "Sun,_06 Nov 1994 08:49:37 GMT"})
    EXPECT_FALSE(media::parseHttpDate(bad)) << bad;
}

TEST_F(TileCacheTest, ATileComesBackAsItWasKept) {
  media::TileCache cache(folder);
  EXPECT_FALSE(cache.find("https://tiles.example/1/0/0.png"));
  const std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\n', '\n', 0, 1, 2};
  cache.store("https://tiles.example/1/0/0.png",
              {bytes, 1234567890, "\"abc\"", "Sun, 06 Nov 1994 08:49:37 GMT"});
  auto tile = cache.find("https://tiles.example/1/0/0.png");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->bytes, bytes);
  EXPECT_EQ(tile->expires, 1234567890);
  EXPECT_EQ(tile->etag, "\"abc\"");
  EXPECT_EQ(tile->lastModified, "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_FALSE(cache.find("https://tiles.example/1/0/1.png"));
  // Validators that would break the file's header are left out; the tile is kept without them.
  cache.store("https://tiles.example/1/0/0.png", {bytes, 5, "\"a\"\nX: y", "\r"});
  tile = cache.find("https://tiles.example/1/0/0.png");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->etag, "");
  EXPECT_EQ(tile->lastModified, "");
  EXPECT_EQ(tile->bytes, bytes);
}

TEST_F(TileCacheTest, ADamagedOrForeignFileIsAMiss) {
  const std::string url = "https://tiles.example/3/4/5.png";
  media::TileCache cache(folder);
  cache.store(url, {{1, 2, 3}, 100, "e", "m"});
  const std::string path = onlyFile();
  auto original = core::readFile(path);
  ASSERT_TRUE(original);
  const std::string text(original->begin(), original->end());
  const std::string head = text.substr(0, text.find("\n\n") + 2);
  for (const std::string& damaged : std::vector<std::string>{
           std::string(),
           text.substr(0, 10),
           head.substr(0, head.size() - 1),
           "quiltorama-tile 2\n" + text.substr(18),
           std::string("quiltorama-tile 1\nhttps://tiles.example/3/4/6.png\n100\ne\nm\n\n\x01\x02\x03"),
           "quiltorama-tile 1\n" + url + "\nsoon\ne\nm\n\n\x01",
           "quiltorama-tile 1\n" + url + "\n100\ne\nm\nnot blank\n\x01",
       }) {
    SCOPED_TRACE(damaged.substr(0, 40));
    ASSERT_TRUE(core::writeFileAtomically(path, damaged));
    EXPECT_FALSE(cache.find(url));
  }
  ASSERT_TRUE(core::writeFileAtomically(path, text));
  EXPECT_TRUE(cache.find(url));
}

TEST_F(TileCacheTest, TheFolderIsTrimmedOldestFirst) {
  media::TileCache cache(folder, 3000);
  const std::vector<uint8_t> kilobyte(1000, 7);
  // Each file older than the next: the first written a minute and a half ago, then a second apart.
  const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(90);
  std::set<std::string> dated;
  for (int i = 0; i < 6; ++i) {
    cache.store("https://tiles.example/5/" + std::to_string(i) + "/0.png", {kilobyte, 1, "", ""});
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (dated.insert(entry.path().string()).second)
        std::filesystem::last_write_time(entry.path(), start + std::chrono::seconds(i));
  }
  cache.trim();
  EXPECT_LE(core::folderSize(folder), 3000u);
  EXPECT_TRUE(cache.find("https://tiles.example/5/5/0.png")) << "the newest stays";
  EXPECT_FALSE(cache.find("https://tiles.example/5/0/0.png")) << "the oldest goes";
}

}  // namespace
