#include "platform/media/tile_cache.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace media {

namespace {

constexpr std::string_view kMagic = "quiltorama-tile 1\n";
constexpr std::string_view kSuffix = ".tile";
// A tile file is at most this large (the map refuses larger tiles anyway).
constexpr size_t kMaxFileBytes = size_t{5} << 20;

std::string lowercase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// FNV-1a: a stable name for a URL (std::hash may differ between builds, and the files outlive them).
uint64_t urlHash(std::string_view url) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : url) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

bool isOneLine(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

// The next line of the header, or nothing when the header ends first.
std::optional<std::string_view> takeLine(std::string_view& text) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

}  // namespace

std::optional<double> parseHttpDate(std::string_view text) {
  // IMF-fixdate only ("Sun, 06 Nov 1994 08:49:37 GMT"), the form servers send today; other forms are no
  // date, which only costs a shorter keeping.
  text = trimmed(text);
  if (text.size() != 29 || text[3] != ',' || text.substr(25) != " GMT") return std::nullopt;
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto number = [&](size_t at, size_t length) -> std::optional<int> {
    int value = 0;
    const char* first = text.data() + at;
    if (!std::all_of(first, first + length, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc() || end != first + length) return std::nullopt;
    return value;
  };
  const auto month = std::find(kMonths.begin(), kMonths.end(), text.substr(8, 3));
  const auto day = number(5, 2), year = number(12, 4), hour = number(17, 2), minute = number(20, 2),
             second = number(23, 2);
  if (month == kMonths.end() || !day || !year || !hour || !minute || !second || text[4] != ' ' ||
      text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':')
    return std::nullopt;
  if (*day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  std::tm tm{};
  tm.tm_year = *year - 1900;
  tm.tm_mon = static_cast<int>(month - kMonths.begin());
  tm.tm_mday = *day;
  tm.tm_hour = *hour;
  tm.tm_min = *minute;
  tm.tm_sec = *second;
  return static_cast<double>(timegm(&tm));
}

std::optional<double> freshnessLifetime(const net::HttpHeaders& headers) {
  if (auto control = net::findHeader(headers, "Cache-Control")) {
    std::string_view rest = *control;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      const std::string directive = lowercase(trimmed(rest.substr(0, comma)));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (directive == "no-store") return std::nullopt;
      if (directive == "no-cache") return 0.0;
      if (directive.rfind("max-age=", 0) == 0) {
        long long seconds = 0;
        const char* first = directive.data() + 8;
        const char* last = directive.data() + directive.size();
        const auto [end, error] = std::from_chars(first, last, seconds);
        if (error == std::errc::result_out_of_range) return 10.0 * 365 * 24 * 3600;
        if (error == std::errc() && end == last && seconds >= 0) return static_cast<double>(seconds);
      }
    }
  }
  if (auto expires = net::findHeader(headers, "Expires")) {
    const auto when = parseHttpDate(*expires);
    if (!when) return 0.0;  // an Expires that is no date means "already expired"
    const auto date = net::findHeader(headers, "Date");
    const auto now = date ? parseHttpDate(*date) : std::nullopt;
    return std::max(0.0, *when - (now ? *now : TileCache::wallClock()));
  }
  return kHeuristicLifetime;
}

TileCache::TileCache(std::string folder, uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

double TileCache::wallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string TileCache::pathFor(const std::string& url) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(urlHash(url)));
  return folder_ + "/" + name + std::string(kSuffix);
}

std::optional<CachedTile> TileCache::find(const std::string& url) const {
  const std::string path = pathFor(url);
  if (!core::isRegularFile(path)) return std::nullopt;
  auto bytes = core::readFile(path, kMaxFileBytes);
  if (!bytes) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  text.remove_prefix(kMagic.size());
  const auto storedURL = takeLine(text), expires = takeLine(text), etag = takeLine(text),
             lastModified = takeLine(text), blank = takeLine(text);
  if (!blank || !blank->empty() || *storedURL != url) return std::nullopt;
  CachedTile tile;
  const auto [end, error] = std::from_chars(expires->data(), expires->data() + expires->size(), tile.expires);
  if (error != std::errc() || end != expires->data() + expires->size()) return std::nullopt;
  tile.etag = std::string(*etag);
  tile.lastModified = std::string(*lastModified);
  const size_t headerBytes = bytes->size() - text.size();
  tile.bytes.assign(bytes->begin() + static_cast<long>(headerBytes), bytes->end());
  return tile;
}

void TileCache::store(const std::string& url, const CachedTile& tile) {
  if (!isOneLine(url) || tile.bytes.size() > kMaxFileBytes) return;
  if (auto made = core::createDirectories(folder_); !made) {
    core::log("map: no tile cache: %s", made.error().c_str());
    return;
  }
  char expires[32];
  // Whole seconds, rounded down: rounded to the nearest, a tile already expired could read as fresh for up
  // to half a second.
  std::snprintf(expires, sizeof expires, "%.0f", std::floor(tile.expires));
  // Validators that are not one line would break the header; without them the tile is fetched anew.
  const std::string head = std::string(kMagic) + url + "\n" + expires + "\n" +
                           (isOneLine(tile.etag) ? tile.etag : "") + "\n" +
                           (isOneLine(tile.lastModified) ? tile.lastModified : "") + "\n\n";
  std::vector<uint8_t> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), tile.bytes.begin(), tile.bytes.end());
  // A cache needs no flush to disk: a name of its own, then a rename over the old file.
  const std::string path = pathFor(url);
  // Not from the application's random source, whose sequence the pages' dealing depends on.
  static unsigned writes = 0;
  char part[48];
  std::snprintf(part, sizeof part, ".part-%d-%u", static_cast<int>(getpid()), ++writes);
  const std::string partPath = path + part;
  auto written = core::writeNewFile(partPath, bytes);
  std::error_code error;
  if (written && *written) std::filesystem::rename(partPath, path, error);
  if (!written || !*written || error) {
    core::log("map: a tile was not kept: %s", written ? error.message().c_str() : written.error().c_str());
    std::filesystem::remove(partPath, error);
    return;
  }
  storedSinceTrim_ += bytes.size();
  if (storedSinceTrim_ > maxBytes_ / 8) trim();
}

void TileCache::trim() {
  storedSinceTrim_ = 0;
  struct Entry {
    std::filesystem::file_time_type time;
    uint64_t size;
    std::filesystem::path path;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(folder_, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError)) continue;
    const uint64_t size = it->file_size(entryError);
    const auto time = it->last_write_time(entryError);
    if (entryError) continue;
    entries.push_back({time, size, it->path()});
    total += size;
  }
  if (total <= maxBytes_) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& entry : entries) {
    if (total <= maxBytes_) break;
    if (std::filesystem::remove(entry.path, error)) total -= entry.size;
  }
}

}  // namespace media
