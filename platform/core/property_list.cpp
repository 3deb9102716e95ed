#include "platform/core/property_list.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace core {

namespace {

using Result = tl::expected<Value, std::string>;

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

tl::unexpected<std::string> fail(std::string message) {
  return tl::unexpected(std::move(message));
}

tl::unexpected<std::string> tooManyEntries(uint64_t entries, const PropertyListLimits& limits) {
  return fail("property list: an array of " + std::to_string(entries) + " entries, more than the " +
              std::to_string(limits.maxArrayEntries) + " it may hold");
}

// The parser holds a date as whole seconds in a signed 32-bit number (1933 to 2069); a date outside that
// range is refused before the parser converts it.
constexpr double kMinDateSeconds = static_cast<double>(INT32_MIN) - 1;  // exclusive
constexpr double kMaxDateSeconds = static_cast<double>(INT32_MAX) + 1;  // exclusive

// ---- Binary structure check -------------------------------------------------------------------------
//
// Layout: "bplist00", the objects, a table of object offsets, and a 32-byte trailer giving the width of
// an offset and of an object reference, the object count, the top object and the table's offset. Every
// object starts with a marker byte: high nibble the type, low nibble a length (15: a length integer
// follows).

uint64_t readBigEndian(const uint8_t* p, unsigned width) {
  uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

class BinaryChecker {
 public:
  BinaryChecker(std::span<const uint8_t> bytes, const PropertyListLimits& limits)
      : d_(bytes), limits_(limits) {}

  tl::expected<void, std::string> check() {
    if (d_.size() < 8 + 32)
      return fail("binary property list: truncated (" + std::to_string(d_.size()) + " bytes)");
    const uint8_t* trailer = d_.data() + d_.size() - 32;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    count_ = readBigEndian(trailer + 8, 8);
    const uint64_t top = readBigEndian(trailer + 16, 8);
    tableOffset_ = readBigEndian(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
      return fail("binary property list: bad offset or reference width");
    if (count_ == 0 || count_ > limits_.maxNodes)
      return fail("binary property list: object count " + std::to_string(count_) + " out of range");
    if (top >= count_) return fail("binary property list: top object out of range");
    const uint64_t tableEnd = d_.size() - 32;
    if (tableOffset_ < 8 || tableOffset_ > tableEnd || count_ * offsetSize_ > tableEnd - tableOffset_)
      return fail("binary property list: offset table out of range");
    state_.assign(count_, 0);
    expanded_.assign(count_, 0);
    height_.assign(count_, 0);
    return walk(top);
  }

 private:
  struct Object {
    bool container = false;
    bool isString = false;
    bool hasNul = false;
    std::vector<uint64_t> children;  // dictionaries: keys first, then values
    size_t keyCount = 0;
  };

  tl::expected<Object, std::string> object(uint64_t index) const {
    const uint64_t off = readBigEndian(d_.data() + tableOffset_ + index * offsetSize_, offsetSize_);
    if (off < 8 || off >= tableOffset_) return fail("binary property list: object offset out of range");
    const uint64_t end = tableOffset_;  // objects live before the offset table
    const uint8_t marker = d_[off];
    const unsigned type = marker >> 4, low = marker & 0xF;
    uint64_t pos = off + 1;
    uint64_t length = low;
    if (low == 0xF && (type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xD)) {
      if (pos >= end) return fail("binary property list: truncated length");
      const uint8_t intMarker = d_[pos];
      if ((intMarker >> 4) != 0x1 || (intMarker & 0xF) > 3) return fail("binary property list: bad length");
      const unsigned width = 1u << (intMarker & 0xF);
      if (pos + 1 + width > end) return fail("binary property list: truncated length");
      length = readBigEndian(d_.data() + pos + 1, width);
      pos += 1 + width;
    }
    // No object can hold more items than the file has bytes; this also keeps the sums below from wrapping.
    if (length > d_.size())
      return fail("binary property list: length " + std::to_string(length) + " out of range");
    Object o;
    uint64_t payload = 0;
    switch (type) {
      case 0x0:
        if (marker != 0x08 && marker != 0x09) return fail("binary property list: unsupported object type");
        break;
      case 0x1:
        if (low > 4) return fail("binary property list: bad integer width");
        payload = uint64_t{1} << low;
        break;
      case 0x2:
        if (low != 2 && low != 3) return fail("binary property list: bad real width");
        payload = uint64_t{1} << low;
        break;
      case 0x3: {
        if (marker != 0x33) return fail("binary property list: bad date");
        payload = 8;
        if (pos + payload > end) break;
        // The parser turns dates into 32-bit whole seconds; anything else would not survive it.
        const uint64_t bits = readBigEndian(d_.data() + pos, 8);
        double seconds = 0;
        std::memcpy(&seconds, &bits, sizeof seconds);
        if (!(seconds > kMinDateSeconds && seconds < kMaxDateSeconds))
          return fail("binary property list: date out of range");
        break;
      }
      case 0x4:
        payload = length;
        break;
      case 0x5:
        payload = length;
        o.isString = true;
        if (pos + payload <= end) o.hasNul = std::memchr(d_.data() + pos, 0, payload) != nullptr;
        break;
      case 0x6:
        payload = length * 2;
        o.isString = true;
        for (uint64_t k = 0; k + 1 < payload && pos + payload <= end; k += 2)
          o.hasNul = o.hasNul || (d_[pos + k] == 0 && d_[pos + k + 1] == 0);
        break;
      case 0xA:
      case 0xD: {
        if (type == 0xA && length > limits_.maxArrayEntries) return tooManyEntries(length, limits_);
        const uint64_t refs = type == 0xD ? length * 2 : length;
        payload = refs * refSize_;
        if (pos + payload > end) return fail("binary property list: truncated container");
        o.container = true;
        o.keyCount = type == 0xD ? length : 0;
        o.children.reserve(refs);
        for (uint64_t i = 0; i < refs; ++i) {
          const uint64_t ref = readBigEndian(d_.data() + pos + i * refSize_, refSize_);
          if (ref >= count_) return fail("binary property list: reference out of range");
          o.children.push_back(ref);
        }
        break;
      }
      default:
        return fail("binary property list: unsupported object type");
    }
    if (pos + payload > end) return fail("binary property list: truncated object");
    // The parser cuts ASCII strings at a NUL and the writer cannot write one, so a string holding one
    // could be read but never saved again.
    if (o.hasNul) return fail("binary property list: string contains NUL");
    return o;
  }

  // Depth-first over the object graph without recursion: rejects cycles, nesting beyond the limit and a
  // tree that shared references would expand beyond the node limit.
  tl::expected<void, std::string> walk(uint64_t top) {
    struct Frame {
      uint64_t index;
      Object o;
      size_t next = 0;
    };
    std::vector<Frame> stack;
    auto enter = [&](uint64_t index) -> tl::expected<void, std::string> {
      auto o = object(index);
      if (!o) return tl::unexpected(o.error());
      state_[index] = 1;
      references_ += o->children.size();
      stack.push_back(Frame{index, std::move(*o)});
      if (stack.back().o.container && ++openContainers_ > limits_.maxDepth)
        return fail("binary property list: nested deeper than " + std::to_string(limits_.maxDepth));
      return {};
    };
    if (auto entered = enter(top); !entered) return entered;
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next < f.o.children.size()) {
        const size_t position = f.next++;
        const uint64_t child = f.o.children[position];
        if (position < f.o.keyCount) {
          auto key = object(child);
          if (!key) return tl::unexpected(key.error());
          if (!key->isString) return fail("binary property list: dictionary key is not a string");
        }
        if (state_[child] == 1) return fail("binary property list: an object contains itself");
        if (state_[child] == 0) {
          if (auto entered = enter(child); !entered) return entered;
        }
        continue;
      }
      uint64_t size = 1, height = 0;
      for (uint64_t child : f.o.children) {
        size += expanded_[child];
        height = std::max<uint64_t>(height, height_[child]);
        if (size > limits_.maxNodes)
          return fail("binary property list: more than " + std::to_string(limits_.maxNodes) + " values");
      }
      expanded_[f.index] = size;
      height_[f.index] = f.o.container ? height + 1 : 0;
      if (height_[f.index] > static_cast<uint64_t>(limits_.maxDepth))
        return fail("binary property list: nested deeper than " + std::to_string(limits_.maxDepth));
      state_[f.index] = 2;
      if (f.o.container) --openContainers_;
      stack.pop_back();
    }
    if (expanded_[top] > kMaxExpansion * (references_ + 1) + kExpansionAllowance)
      return fail("binary property list: shared containers expand to " + std::to_string(expanded_[top]) +
                  " values from " + std::to_string(references_) + " references");
    return {};
  }

  // Writers share equal strings and numbers, never containers, so every value of an honest tree costs
  // the file at least one reference. A tree much larger than the references that make it up comes from
  // containers referenced over and over, a file built to exhaust memory.
  static constexpr uint64_t kMaxExpansion = 64;
  static constexpr uint64_t kExpansionAllowance = 1024;

  std::span<const uint8_t> d_;
  const PropertyListLimits& limits_;
  unsigned offsetSize_ = 0, refSize_ = 0;
  uint64_t count_ = 0, tableOffset_ = 0;
  int openContainers_ = 0;      // containers on the current path
  uint64_t references_ = 0;     // child references of the objects reached
  std::vector<uint8_t> state_;  // 0 unseen, 1 on the current path, 2 finished
  std::vector<uint64_t> expanded_;
  std::vector<uint64_t> height_;
};

// ---- XML pre-scan -----------------------------------------------------------------------------------
//
// Counts elements and the nesting of <array> and <dict> without parsing the document. Comments, CDATA,
// processing instructions and the DOCTYPE are skipped. It can only over-count, so it never lets through
// what the real parser would nest more deeply.
tl::expected<void, std::string> scanXml(std::string_view x, const PropertyListLimits& limits) {
  int depth = 0;
  size_t elements = 0;
  size_t i = 0;
  auto skipPast = [&](std::string_view terminator) {
    const size_t at = x.find(terminator, i);
    i = at == std::string_view::npos ? x.size() : at + terminator.size();
  };
  auto startsWith = [&](std::string_view s) { return x.compare(i, s.size(), s) == 0; };
  while ((i = x.find('<', i)) != std::string_view::npos) {
    if (startsWith("<!--")) {
      skipPast("-->");
    } else if (startsWith("<![CDATA[")) {
      skipPast("]]>");
    } else if (startsWith("<?")) {
      skipPast("?>");
    } else if (startsWith("<!")) {
      skipPast(">");
    } else if (startsWith("</")) {
      if (startsWith("</array") || startsWith("</dict")) --depth;
      skipPast(">");
    } else {
      const bool container = startsWith("<array") || startsWith("<dict");
      const size_t close = x.find('>', i);
      const bool selfClosing = close != std::string_view::npos && close > i && x[close - 1] == '/';
      if (++elements > limits.maxNodes + 1)  // +1: the <plist> element
        return fail("XML property list: more than " + std::to_string(limits.maxNodes) + " values");
      if (container && !selfClosing && ++depth > limits.maxDepth)
        return fail("XML property list: nested deeper than " + std::to_string(limits.maxDepth));
      i = close == std::string_view::npos ? x.size() : close + 1;
    }
  }
  return {};
}

// ---- libplist tree to Value -------------------------------------------------------------------------

Result toValue(plist_t node, int depth, const PropertyListLimits& limits, size_t& nodes) {
  if (++nodes > limits.maxNodes)
    return fail("property list: more than " + std::to_string(limits.maxNodes) + " values");
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      // Integers are stored as 64-bit two's complement; negative numbers come back as such.
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return Value(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
      double r = 0;
      plist_get_real_val(node, &r);
      return Value(r);
    }
    case PLIST_STRING: {
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      std::string text(s ? s : "", s ? length : 0);
      if (!isValidUtf8(text)) return fail("property list: string is not valid UTF-8");
      // A character reference can put a NUL into an XML string; the writer could not save it again.
      if (text.find('\0') != std::string::npos) return fail("property list: string contains NUL");
      return Value(std::move(text));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* p = plist_get_data_ptr(node, &length);
      const auto* bytes = reinterpret_cast<const uint8_t*>(p);
      return Value(Data(bytes, bytes + (p ? length : 0)));
    }
    case PLIST_DATE: {
      // Whole seconds: XML lists hold no more, and the parser gets the fraction of dates before 2001
      // wrong, so a fraction would not read back the same after a save.
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return Value(Date{static_cast<double>(sec)});
    }
    case PLIST_ARRAY: {
      if (depth >= limits.maxDepth)
        return fail("property list: nested deeper than " + std::to_string(limits.maxDepth));
      const size_t entries = plist_array_get_size(node);
      if (entries > limits.maxArrayEntries) return tooManyEntries(entries, limits);
      Array array;
      array.reserve(entries);
      // Walk with an iterator: fetching items by index costs time proportional to the index.
      plist_array_iter it = nullptr;
      plist_array_new_iter(node, &it);
      Result failure;
      for (;;) {
        plist_t child = nullptr;
        plist_array_next_item(node, it, &child);
        if (!child) break;
        auto item = toValue(child, depth + 1, limits, nodes);
        if (!item) {
          failure = std::move(item);
          break;
        }
        array.push_back(std::move(*item));
      }
      std::free(it);
      if (!failure) return failure;
      return Value(std::move(array));
    }
    case PLIST_DICT: {
      if (depth >= limits.maxDepth)
        return fail("property list: nested deeper than " + std::to_string(limits.maxDepth));
      Dictionary dict;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      Result failure;
      for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!key || !item) {
          std::free(key);
          break;
        }
        std::string name(key);
        std::free(key);
        if (!isValidUtf8(name)) {
          failure = fail("property list: dictionary key is not valid UTF-8");
          break;
        }
        ++nodes;  // the key
        auto value = toValue(item, depth + 1, limits, nodes);
        if (!value) {
          failure = std::move(value);
          break;
        }
        dict.insert_or_assign(std::move(name), std::move(*value));
      }
      std::free(it);
      if (!failure) return failure;
      return Value(std::move(dict));
    }
    default:
      return fail(
          "property list: unsupported value type (only booleans, numbers, strings, data, dates, arrays "
          "and dictionaries are read)");
  }
}

// ---- Value to libplist tree -------------------------------------------------------------------------

tl::expected<PlistPtr, std::string> toPlist(const Value& value, int depth) {
  if (depth > PropertyListLimits{}.maxDepth) return fail("property list: value nested too deeply to write");
  switch (value.type()) {
    case Value::Type::Null:
      return fail("property list: cannot hold a null value");
    case Value::Type::Bool:
      return PlistPtr(plist_new_bool(*value.asBool() ? 1 : 0));
    case Value::Type::Integer:
      return PlistPtr(plist_new_uint(static_cast<uint64_t>(*value.asInteger())));
    case Value::Type::Real:
      return PlistPtr(plist_new_real(*value.asReal()));
    case Value::Type::String: {
      const std::string& s = *value.asString();
      if (s.find('\0') != std::string::npos || !isValidUtf8(s))
        return fail("property list: string contains NUL or is not valid UTF-8");
      return PlistPtr(plist_new_string(s.c_str()));
    }
    case Value::Type::Data: {
      const Data& d = *value.asData();
      return PlistPtr(plist_new_data(reinterpret_cast<const char*>(d.data()), d.size()));
    }
    case Value::Type::Date: {
      const double t = value.asDate()->secondsSinceReferenceDate;
      const double whole = std::floor(t);
      if (!std::isfinite(t) || whole < INT32_MIN || whole > INT32_MAX)
        return fail("property list: date out of range");
      const auto usec = std::min(999999L, std::lround((t - whole) * 1e6));
      return PlistPtr(plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>(usec)));
    }
    case Value::Type::Array: {
      PlistPtr array(plist_new_array());
      for (const Value& item : *value.asArray()) {
        auto node = toPlist(item, depth + 1);
        if (!node) return node;
        plist_array_append_item(array.get(), node->release());
      }
      return array;
    }
    case Value::Type::Dictionary: {
      PlistPtr dict(plist_new_dict());
      for (const auto& [key, item] : *value.asDictionary()) {
        if (key.find('\0') != std::string::npos || !isValidUtf8(key))
          return fail("property list: key contains NUL or is not valid UTF-8");
        auto node = toPlist(item, depth + 1);
        if (!node) return node;
        plist_dict_set_item(dict.get(), key.c_str(), node->release());
      }
      return dict;
    }
  }
  return fail("property list: unknown value type");
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<uint8_t>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

tl::expected<Value, std::string> parsePropertyList(std::span<const uint8_t> bytes,
                                                   const PropertyListLimits& limits) {
  if (bytes.size() > limits.maxBytes || bytes.size() > UINT32_MAX)
    return fail("property list: larger than " + std::to_string(limits.maxBytes) + " bytes");
  if (bytes.empty()) return fail("property list: empty input");
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const bool binary = text.substr(0, 6) == "bplist";
  plist_t root = nullptr;
  if (binary) {
    if (text.substr(0, 8) != "bplist00") return fail("binary property list: unsupported version");
    if (auto checked = BinaryChecker(bytes, limits).check(); !checked) return tl::unexpected(checked.error());
    plist_from_bin(text.data(), static_cast<uint32_t>(text.size()), &root);
    if (!root) return fail("binary property list: malformed");
  } else {
    // XML allows no NUL character, and the parser would take one as the end of a key.
    if (text.find('\0') != std::string_view::npos) return fail("XML property list: contains a NUL byte");
    if (auto scanned = scanXml(text, limits); !scanned) return tl::unexpected(scanned.error());
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
    if (!root) return fail("XML property list: malformed");
  }
  PlistPtr owned(root);
  size_t nodes = 0;
  return toValue(root, 0, limits, nodes);
}

tl::expected<std::vector<uint8_t>, std::string> serializePropertyList(const Value& value,
                                                                      PropertyListFormat format) {
  auto node = toPlist(value, 0);
  if (!node) return tl::unexpected(node.error());
  char* out = nullptr;
  uint32_t length = 0;
  if (format == PropertyListFormat::Xml)
    plist_to_xml(node->get(), &out, &length);
  else
    plist_to_bin(node->get(), &out, &length);
  if (!out) return fail("property list: could not be written");
  std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(out), reinterpret_cast<uint8_t*>(out) + length);
  if (format == PropertyListFormat::Xml)
    plist_to_xml_free(out);
  else
    plist_to_bin_free(out);
  return bytes;
}

}  // namespace core
