// The map's tiles kept on disk between runs, so that a map looked at again costs the tile server nothing
// until the tiles' own caching headers say they are stale; a stale tile is still shown at once while it
// is asked for again with its validators (ETag, Last-Modified), and a "not modified" answer only renews
// it. One file per tile, named by a hash of its URL (the URL never becomes a path) and holding the URL,
// so a hash shared by two URLs is a miss, never the wrong tile. The folder is trimmed to a size, oldest
// files first. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_types.h"

namespace media {

struct CachedTile {
  std::vector<uint8_t> bytes;
  double expires = 0;  // seconds since 1970 (UTC) until which the tile is fresh
  std::string etag;
  std::string lastModified;
};

// How long a reply may be used without asking again, from its Cache-Control (no-store, no-cache,
// max-age), Expires and Date headers; nothing when the reply must not be stored. A reply that says
// nothing is kept for kHeuristicLifetime.
inline constexpr double kHeuristicLifetime = 24 * 3600;
std::optional<double> freshnessLifetime(const net::HttpHeaders& headers);
// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") as seconds since 1970, or nothing.
std::optional<double> parseHttpDate(std::string_view text);

class TileCache {
 public:
  static constexpr uint64_t kDefaultMaxBytes = uint64_t{64} << 20;

  explicit TileCache(std::string folder, uint64_t maxBytes = kDefaultMaxBytes);

  const std::string& folder() const { return folder_; }
  // The tile kept for the URL; nothing when none is, or its file is damaged.
  std::optional<CachedTile> find(const std::string& url) const;
  // Keeps the tile (replacing an older one); failures are logged, a cache is allowed to forget.
  void store(const std::string& url, const CachedTile& tile);
  // Removes the oldest files until the folder holds at most maxBytes.
  void trim();

  // Seconds since 1970 now (UTC); the expiry dates are in the same reckoning.
  static double wallClock();

 private:
  std::string pathFor(const std::string& url) const;

  std::string folder_;
  uint64_t maxBytes_;
  uint64_t storedSinceTrim_ = 0;
};

}  // namespace media
