// Whether a request failed because its server could not be reached at all (no network, a host name that
// does not resolve, a host that refuses the connection), as opposed to a server that answered badly or
// too slowly: the person can do something about the first (connect), not about the second.
#pragma once

#include "platform/net/http_types.h"

namespace media {

bool isUnreachableServer(const net::HttpError& error);

}  // namespace media
