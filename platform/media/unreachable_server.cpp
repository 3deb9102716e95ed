#include "platform/media/unreachable_server.h"

namespace media {

bool isUnreachableServer(const net::HttpError& error) {
  switch (error.code) {
    case net::kHttpErrorNotConnectedToInternet:
    case net::kHttpErrorCannotFindHost:
    case net::kHttpErrorCannotConnectToHost:
      return true;
    default:
      return false;
  }
}

}  // namespace media
