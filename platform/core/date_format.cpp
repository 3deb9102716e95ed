/*
 * Formats dates with a small pattern language and reads the current date. formatDate splits the
 * date into whole seconds and microseconds. The C library then breaks the seconds into calendar
 * fields in UTC or local time. Finally the pattern is walked, and each run of one letter becomes a
 * zero-padded field.
 */
#include "platform/core/date_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <sys/time.h>

namespace core {

namespace {

void appendNumber(std::string& out, long long value, int width) {
  char buffer[32];
  // %0*lld pads to width with zeros; a width below the digit count still prints every digit.
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
  out += buffer;
}

}  // namespace

Date currentDate() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return dateFromUnixTime(static_cast<double>(now.tv_sec) + now.tv_usec / 1e6);
}

std::string formatDate(Date date, std::string_view pattern, TimeZone zone) {
  // Whole microseconds first, so that binary fractions such as .678 (stored as .67799...) print as written.
  const long long micros = std::llround(unixTime(date) * 1e6);
  long long wholeSeconds = micros / 1000000, fractionMicros = micros % 1000000;
  // Division truncates toward zero, so a date before 1970 needs this borrow: -1.5 s gives -1 and
  // -500000, corrected to -2 and 500000.
  if (fractionMicros < 0) {
    fractionMicros += 1000000;
    --wholeSeconds;
  }
  const time_t seconds = static_cast<time_t>(wholeSeconds);
  tm local{};
  if (zone == TimeZone::Utc)
    gmtime_r(&seconds, &local);
  else
    localtime_r(&seconds, &local);

  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'') {
      // Quoted literal; '' inside or outside quotes stands for one quote.
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      ++i;
      while (i < pattern.size()) {
        if (pattern[i] == '\'') {
          if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += pattern[i++];
      }
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const int width = static_cast<int>(run);
    switch (c) {
      case 'y':
        if (run == 2)
          appendNumber(out, (local.tm_year + 1900) % 100, 2);
        else
          appendNumber(out, local.tm_year + 1900, width);
        break;
      case 'M':
        appendNumber(out, local.tm_mon + 1, width);
        break;
      case 'd':
        appendNumber(out, local.tm_mday, width);
        break;
      case 'H':
        appendNumber(out, local.tm_hour, width);
        break;
      case 'm':
        appendNumber(out, local.tm_min, width);
        break;
      case 's':
        appendNumber(out, local.tm_sec, width);
        break;
      case 'S': {
        const int digits = std::min(width, 6);
        long long value = fractionMicros;
        // Drops digits beyond the run: 678000 microseconds with "SSS" becomes 678; runs longer
        // than six are filled out with zeros.
        for (int k = digits; k < 6; ++k) value /= 10;
        appendNumber(out, value, digits);
        if (width > digits) out.append(static_cast<size_t>(width - digits), '0');
        break;
      }
      case 'Z': {
        const long offset = local.tm_gmtoff;
        const long magnitude = offset < 0 ? -offset : offset;
        out += offset < 0 ? '-' : '+';
        // tm_gmtoff is seconds east of UTC: 32400 prints as +0900.
        appendNumber(out, magnitude / 3600, 2);
        appendNumber(out, (magnitude % 3600) / 60, 2);
        break;
      }
      default:
        // Letters without a meaning and punctuation are copied, the whole run at once.
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace core
