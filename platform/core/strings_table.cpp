/*
 * Turns the bytes of a .strings file into a key-to-value table in two passes. decode() first
 * brings the text to one UTF-8 string and checks it, reading UTF-16 when a byte order mark says
 * so. Parser then walks that string once with a position and a line counter, reading entries until
 * the end. Every failure in either pass comes back as an unexpected string prefixed by failAt()
 * with the line it concerns, and the first failure stops the work.
 */
#include "platform/core/strings_table.h"

#include <string_view>

#include "platform/core/property_list.h"

namespace core {

namespace {

tl::unexpected<std::string> failAt(int line, const std::string& what) {
  return tl::unexpected("line " + std::to_string(line) + ": " + what);
}

// Encodes one code point in one to four bytes chosen by its range; U+00E9 gives C3 A9 and U+1F600
// gives F0 9F 98 80.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isHighSurrogate(uint32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(uint32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// The file's text as UTF-8, whatever its encoding.
tl::expected<std::string, std::string> decode(std::span<const uint8_t> b) {
  // The two byte order marks pick the byte order; the mark itself is never decoded because the
  // loop starts at index 2.
  const bool le = b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE;
  const bool be = b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF;
  if (le || be) {
    // Rejecting an odd size first means unit(i) always has both of its bytes.
    if (b.size() % 2 != 0) return tl::unexpected(std::string("UTF-16 text with an odd number of bytes"));
    std::string out;
    out.reserve(b.size());
    int line = 1;
    auto unit = [&](size_t i) -> uint32_t {
      return le ? (b[i] | (b[i + 1] << 8)) : ((b[i] << 8) | b[i + 1]);
    };
    for (size_t i = 2; i < b.size(); i += 2) {
      uint32_t u = unit(i);
      // A high surrogate needs two more bytes holding a low one; D83D DE00 combine to 0x10000 +
      // (0x3D << 10) + 0x200 = U+1F600, and i += 2 steps over the low unit.
      if (isHighSurrogate(u)) {
        if (i + 3 >= b.size() || !isLowSurrogate(unit(i + 2)))
          return failAt(line, "broken UTF-16 surrogate pair");
        u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        i += 2;
      } else if (isLowSurrogate(u)) {
        return failAt(line, "broken UTF-16 surrogate pair");
      }
      // Lines are counted on the UTF-16 units, so a decoding error names the same line the parser
      // would count.
      if (u == '\n') ++line;
      appendUtf8(out, u);
    }
    return out;
  }
  std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
  // The UTF-8 byte order mark is dropped so that it never reaches the parser as text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!isValidUtf8(text)) {
    // Sequences never contain a newline byte, so checking line by line finds the culprit.
    int line = 1;
    size_t start = 0;
    for (;;) {
      const size_t end = text.find('\n', start);
      if (!isValidUtf8(
              text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
        return failAt(line, "text is not valid UTF-8");
      if (end == std::string_view::npos) break;
      start = end + 1;
      ++line;
    }
  }
  return std::string(text);
}

// Reads entries from the decoded text. pos_ is the next unread byte and line_ the line it is on;
// advance() keeps the two in step.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  // Each round skips blanks and comments, then needs "key" = "value"; in that order. Reaching the
  // end between entries is the only successful exit, so an empty or comment-only file yields an
  // empty table. insert_or_assign lets a later entry for a key replace an earlier one.
  tl::expected<StringsTable, std::string> parse() {
    StringsTable table;
    for (;;) {
      if (auto skipped = skipSpaceAndComments(); !skipped) return tl::unexpected(skipped.error());
      if (pos_ >= s_.size()) return table;
      auto key = quoted("a quoted key");
      if (!key) return tl::unexpected(key.error());
      if (auto eq = expect('=', "'=' after the key"); !eq) return tl::unexpected(eq.error());
      auto value = quoted("a quoted value after '='");
      if (!value) return tl::unexpected(value.error());
      if (auto end = expect(';', "';' after the value"); !end) return tl::unexpected(end.error());
      table.insert_or_assign(std::move(*key), std::move(*value));
    }
  }

 private:
  // Past the end this answers '\0', so looking one or two bytes ahead needs no bounds check;
  // callers that must tell the end from a real NUL also test pos_.
  char peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
  // Every step forward goes through here, so newlines inside strings and comments are counted too.
  void advance() {
    if (s_[pos_] == '\n') ++line_;
    ++pos_;
  }

  tl::expected<void, std::string> skipSpaceAndComments() {
    while (pos_ < s_.size()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        advance();
      } else if (c == '/' && peek(1) == '/') {
        while (pos_ < s_.size() && peek() != '\n') advance();
      } else if (c == '/' && peek(1) == '*') {
        // An unclosed block comment is reported at the line where it opened, not at the end of the
        // file.
        const int startLine = line_;
        advance();
        advance();
        while (pos_ < s_.size() && !(peek() == '*' && peek(1) == '/')) advance();
        if (pos_ >= s_.size()) return failAt(startLine, "comment is not closed");
        advance();
        advance();
      } else {
        return {};
      }
    }
    return {};
  }

  // Skipping first allows blanks and comments before '=' and ';'.
  tl::expected<void, std::string> expect(char c, const char* what) {
    if (auto skipped = skipSpaceAndComments(); !skipped) return skipped;
    if (peek() != c || pos_ >= s_.size()) return failAt(line_, std::string("expected ") + what + found());
    advance();
    return {};
  }

  // Adds the character at the error position to the message; control and non-ASCII bytes add
  // nothing, so raw bytes never land in the text.
  std::string found() const {
    if (pos_ >= s_.size()) return ", found the end of the file";
    const char c = s_[pos_];
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return "";
    return std::string(", found '") + c + "'";
  }

  // Reads exactly four digits, so "00e9" gives 0xE9; at the end of the text peek() gives '\0',
  // which fails every digit test.
  tl::expected<uint32_t, std::string> hex4() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = peek();
      int d;
      if (h >= '0' && h <= '9')
        d = h - '0';
      else if (h >= 'a' && h <= 'f')
        d = h - 'a' + 10;
      else if (h >= 'A' && h <= 'F')
        d = h - 'A' + 10;
      else
        return failAt(line_, "\\U needs four hex digits");
      v = v * 16 + static_cast<uint32_t>(d);
      advance();
    }
    return v;
  }

  // Characters other than a backslash, newlines included, are copied byte for byte. An unclosed
  // string is reported at the line of its opening quote.
  tl::expected<std::string, std::string> quoted(const char* what) {
    if (auto skipped = skipSpaceAndComments(); !skipped) return tl::unexpected(skipped.error());
    if (peek() != '"' || pos_ >= s_.size()) return failAt(line_, std::string("expected ") + what + found());
    const int startLine = line_;
    advance();
    std::string out;
    for (;;) {
      if (pos_ >= s_.size()) return failAt(startLine, "string is not closed");
      const char c = peek();
      if (c == '"') {
        advance();
        return out;
      }
      if (c != '\\') {
        out += c;
        advance();
        continue;
      }
      advance();
      // A backslash as the last byte leaves the string unclosed.
      if (pos_ >= s_.size()) return failAt(startLine, "string is not closed");
      const char e = peek();
      advance();
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'U': {
          auto u = hex4();
          if (!u) return tl::unexpected(u.error());
          uint32_t cp = *u;
          // A high surrogate must be followed at once by \U and a low one, as "\UD83D\UDE00" for
          // U+1F600; a lone low surrogate is refused as well.
          if (isHighSurrogate(cp)) {
            if (peek() != '\\' || peek(1) != 'U') return failAt(line_, "\\U surrogate without its pair");
            advance();
            advance();
            auto low = hex4();
            if (!low) return tl::unexpected(low.error());
            if (!isLowSurrogate(*low)) return failAt(line_, "\\U surrogate without its pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
          } else if (isLowSurrogate(cp)) {
            return failAt(line_, "\\U surrogate without its pair");
          } else if (cp == 0) {
            return failAt(line_, "\\U0000 is not allowed");
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          // The escape character is quoted only when it is printable ASCII; otherwise it shows as
          // '?'.
          return failAt(line_,
                        std::string("unknown escape \\") +
                            (static_cast<unsigned char>(e) >= 0x20 && static_cast<unsigned char>(e) < 0x7F
                                 ? std::string(1, e)
                                 : std::string("?")));
      }
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

// The Parser keeps only a view of the decoded string, which stays alive in text until parse()
// returns.
tl::expected<StringsTable, std::string> parseStringsTable(std::span<const uint8_t> bytes) {
  auto text = decode(bytes);
  if (!text) return tl::unexpected(text.error());
  return Parser(*text).parse();
}

}  // namespace core
