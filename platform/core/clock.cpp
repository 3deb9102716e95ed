/*
 * Reads GLib's monotonic time, given in microseconds, as seconds.
 */
#include "platform/core/clock.h"

#include <glib.h>

namespace core {

Clock::~Clock() = default;

double MonotonicClock::now() const {
  return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC;
}

}  // namespace core
