// Dates as text in local time, and the current date.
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

// Formats the date in the local time zone. A run of one pattern letter is one field, padded with zeros to
// the run's length: y year ("yy": its last two digits), M month, d day, H hour 0-23, m minute, s second,
// S fraction of the second (as many digits as letters), Z zone offset ("+0900"). Text in single quotes is
// copied as it stands ('' is a quote); other characters are copied too.
// "yyyyMMddHHmmss" -> "20130102120405", "yyyy.MM.dd HH:mm" -> "2013.01.02 12:04".
std::string formatDate(Date date, std::string_view pattern);

}  // namespace core
