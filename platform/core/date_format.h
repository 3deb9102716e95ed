// Dates as text (in local time or UTC), and the current date.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace core {

// Seconds between 1970-01-01 and 2001-01-01 (UTC), the two epochs in use.
inline constexpr double kUnixTimeOfReferenceDate = 978307200.0;

Date currentDate();
inline double unixTime(Date date) {
  return date.secondsSinceReferenceDate + kUnixTimeOfReferenceDate;
}
inline Date dateFromUnixTime(double seconds) {
  return Date{seconds - kUnixTimeOfReferenceDate};
}

enum class TimeZone { Local, Utc };

// Formats the date in the local time zone or in UTC. A run of one pattern letter is one field, padded
// with zeros to the run's length: y year ("yy": its last two digits), M month, d day, H hour 0-23,
// m minute, s second, S fraction of the second (as many digits as letters), Z zone offset ("+0900").
// Text in single quotes is copied as it stands ('' is a quote); other characters are copied too.
//   "yyyyMMddHHmmss"          -> "20130102120405"              (file names)
//   "yyyy.MM.dd HH:mm"        -> "2013.01.02 12:04"            (gallery dates)
//   "yyyy-MM-dd HH:mm:ss ZZZ" -> "2013-01-02 03:04:05 +0000"   (a date's description, in UTC)
std::string formatDate(Date date, std::string_view pattern, TimeZone zone = TimeZone::Local);

}  // namespace core
