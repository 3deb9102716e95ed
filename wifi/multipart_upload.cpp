#include "wifi/multipart_upload.h"

#include <algorithm>
#include <cctype>

#include "platform/core/property_list.h"

namespace quilt {

namespace {

constexpr std::string_view kFilePartType = "Content-Type: application/octet-stream";
// The parameter of "Content-Disposition" that a browser's form or a command-line client gives a chosen file.
constexpr std::string_view kFileNameParameter = "filename=";
constexpr size_t kMaxBoundaryLength = 70;
constexpr size_t kMaxFileNameBytes = 255;

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool namesAFile(std::string_view header) {
  return lowerCase(header).find(kFileNameParameter) != std::string::npos;
}

size_t find(const std::vector<uint8_t>& bytes, std::string_view what, size_t from) {
  if (from > bytes.size()) return std::string_view::npos;
  const auto it = std::search(bytes.begin() + static_cast<long>(from), bytes.end(), what.begin(), what.end());
  return it == bytes.end() ? std::string_view::npos : static_cast<size_t>(it - bytes.begin());
}

// Senders put no blanks after a delimiter; a longer run of them than this is content, which bounds what is
// held back while a delimiter line is undecided.
constexpr size_t kMaxDelimiterPadding = 1024;

enum class DelimiterLine { Yes, No, Undecided };

// Whether the "--" and boundary that end just before `afterBoundary` begin a delimiter line: they are
// followed by "--" (the closing delimiter), or by blanks (spaces and tabs) and CR LF. Anything else makes
// them content that only looks like a delimiter. Undecided while the bytes that tell have not arrived.
DelimiterLine delimiterLineAt(const std::vector<uint8_t>& bytes, size_t afterBoundary) {
  size_t at = afterBoundary;
  if (at < bytes.size() && bytes[at] == '-') {
    if (at + 1 == bytes.size()) return DelimiterLine::Undecided;
    return bytes[at + 1] == '-' ? DelimiterLine::Yes : DelimiterLine::No;
  }
  while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t')) {
    if (at - afterBoundary == kMaxDelimiterPadding) return DelimiterLine::No;
    ++at;
  }
  if (at == bytes.size()) return DelimiterLine::Undecided;
  if (bytes[at] != '\r') return DelimiterLine::No;
  if (at + 1 == bytes.size()) return DelimiterLine::Undecided;
  return bytes[at + 1] == '\n' ? DelimiterLine::Yes : DelimiterLine::No;
}

bool isClosingDelimiter(const std::vector<uint8_t>& bytes, size_t afterBoundary) {
  return afterBoundary < bytes.size() && bytes[afterBoundary] == '-';
}

}  // namespace

std::optional<std::string> multipartBoundary(std::string_view contentType) {
  const size_t at = contentType.find("; boundary=");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view boundary = contentType.substr(at + 11);
  const size_t end = boundary.find(';');
  if (end != std::string_view::npos) boundary = boundary.substr(0, end);
  if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
    boundary = boundary.substr(1, boundary.size() - 2);
  if (boundary.empty() || boundary.size() > kMaxBoundaryLength) return std::nullopt;
  return std::string(boundary);
}

std::string multipartFileName(std::string_view header) {
  // The parameter itself, not the end of a longer one ("xfilename=").
  const std::string lower = lowerCase(header);
  size_t at = lower.find(kFileNameParameter);
  while (at != std::string::npos && at > 0 && std::isalnum(static_cast<unsigned char>(lower[at - 1])))
    at = lower.find(kFileNameParameter, at + 1);
  if (at == std::string::npos) return "";
  std::string_view value = header.substr(at + kFileNameParameter.size());
  std::string name;
  if (!value.empty() && value.front() == '"') {
    // Browsers write a quotation mark in a name as "%22" and leave backslashes alone (the path separator
    // of some senders), so the name ends at the next quotation mark.
    value.remove_prefix(1);
    name = std::string(value.substr(0, value.find('"')));
  } else {
    name = std::string(value.substr(0, value.find_first_of("; \t\r\n")));
  }
  // Some browsers send the whole path on the sender's computer.
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  if (name.size() > kMaxFileNameBytes || !core::isValidUtf8(name)) return "";
  return name;
}

MultipartFileExtractor::MultipartFileExtractor(std::string boundary)
    : delimiter_("--" + std::move(boundary)) {}

void MultipartFileExtractor::feed(std::span<const uint8_t> piece,
                                  const std::function<void(std::span<const uint8_t>)>& out) {
  if (state_ == State::Done || gaveUp_) return;
  pending_.insert(pending_.end(), piece.begin(), piece.end());
  if (state_ == State::SearchingHeader) searchHeader();
  if (state_ == State::InFile) scanContent(out);
  if (state_ == State::AfterFile) searchHeader();
}

bool MultipartFileExtractor::isFilePartHeader(std::string_view header) const {
  return header.find(kFilePartType) != std::string_view::npos || !core::isValidUtf8(std::string(header)) ||
         namesAFile(header);
}

void MultipartFileExtractor::searchHeader() {
  size_t from = 0;
  for (;;) {
    const size_t delimiter = find(pending_, delimiter_, from);
    if (delimiter == std::string_view::npos) {
      // Keep only what may be the start of a delimiter.
      const size_t keep = std::min(pending_.size(), delimiter_.size() - 1);
      pending_.erase(pending_.begin(), pending_.end() - static_cast<long>(keep));
      return;
    }
    const size_t headerStart = delimiter + delimiter_.size();
    const DelimiterLine line = delimiterLineAt(pending_, headerStart);
    if (line == DelimiterLine::No) {
      from = delimiter + 1;
      continue;
    }
    if (line == DelimiterLine::Undecided) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(delimiter));
      return;
    }
    // After the file, the closing delimiter ends the parts; what follows it is no part.
    if (state_ == State::AfterFile && isClosingDelimiter(pending_, headerStart)) {
      pending_.clear();
      state_ = State::Done;
      return;
    }
    // The search goes on where the last piece's stopped (three bytes back: the blank line may straddle
    // the pieces), so that a header sent a few bytes at a time is read once, not once per piece.
    const size_t resumeAt = blankSearchedTo_ > 3 ? blankSearchedTo_ - 3 : 0;
    const size_t blank = find(pending_, "\r\n\r\n", std::max(headerStart, resumeAt));
    // A header longer than the bound is given up on, however the body was cut into pieces.
    if (blank == std::string_view::npos) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(delimiter));
      blankSearchedTo_ = pending_.size();
      if (pending_.size() > kMaxHeaderSearch + 3) gaveUp_ = true;
      return;
    }
    blankSearchedTo_ = 0;
    if (blank - delimiter > kMaxHeaderSearch) {
      gaveUp_ = true;
      return;
    }
    const std::string_view header(reinterpret_cast<const char*>(pending_.data()) + headerStart,
                                  blank - headerStart);
    const size_t contentStart = blank + 4;
    if (isFilePartHeader(header) && state_ == State::AfterFile) {
      // A second file: it is not read, only known of.
      furtherFilePart_ = true;
      pending_.clear();
      state_ = State::Done;
      return;
    }
    if (isFilePartHeader(header)) {
      fileName_ = multipartFileName(header);
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(contentStart));
      state_ = State::InFile;
      return;
    }
    // Another part: look for the next delimiter after this header.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(contentStart));
    from = 0;
  }
}

void MultipartFileExtractor::scanContent(const std::function<void(std::span<const uint8_t>)>& out) {
  const std::string closing = "\r\n" + delimiter_;
  size_t from = 0;
  for (;;) {
    const size_t end = find(pending_, closing, from);
    if (end == std::string_view::npos) break;
    const DelimiterLine line = delimiterLineAt(pending_, end + closing.size());
    if (line == DelimiterLine::No) {
      from = end + 1;
      continue;
    }
    // What precedes it is content, whatever the line turns out to be.
    if (end > 0) out(std::span<const uint8_t>(pending_.data(), end));
    if (line == DelimiterLine::Undecided) {
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(end));
      return;
    }
    // The delimiter stays: the parts after it are looked at for another file.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(end + 2));
    blankSearchedTo_ = 0;
    state_ = State::AfterFile;
    return;
  }
  // Everything but a tail that could be the start of the closing delimiter.
  const size_t keep = std::min(pending_.size(), closing.size() - 1);
  const size_t give = pending_.size() - keep;
  if (give > 0) {
    out(std::span<const uint8_t>(pending_.data(), give));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(give));
  }
}

}  // namespace quilt
