/*
 * Runs the server's lifecycle. start binds the listening socket, reads back the bound port and
 * publishes a Bonjour service when a type is set. Each accepted socket becomes a connection made
 * by the factory and kept in connections_ under connectionsLock_. Once that count reaches
 * maxConnections_, accepting is held. connectionDidDie drops a connection, lifts the hold below
 * the cap and frees it on a later run-loop pass. stop drops the service, disconnects the listener
 * and lets go of every connection.
 */
#include "wifi/http_server.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "wifi/http_connection.h"

namespace quilt {

HTTPServer::HTTPServer() : asyncSocket_(net::AsyncSocket::create(this)) {
  // Connections are plain HTTPConnection objects until setConnectionClass picks another kind.
  setConnectionClass<HTTPConnection>();
}

HTTPServer::~HTTPServer() {
  stop();
  // The listener can outlive the server, since a task posted by connectionDidDie holds it, so it
  // must no longer report to this object.
  asyncSocket_->setDelegate(nullptr);
}

bool HTTPServer::start(net::SocketError* error) {
  net::SocketError failure;
  if (!asyncSocket_->acceptOnPort(port_, &failure)) {
    core::log("Failed to start HTTP Server: %s", failure.description.c_str());
    if (error) *error = failure;
    return false;
  }
  // Reading the port back lets port() and the announcement carry the port actually bound, for
  // example when port_ was 0.
  port_ = asyncSocket_->localPort();
  running_ = true;
  // servedFolder() then reopens the document root once for this run.
  servedFolder_.reset();
  core::log("Started HTTP server on port %hu", port_);
  if (!type_.empty()) {
    netService_ = std::make_unique<net::BonjourService>(domain_, type_, name_, port_);
    netService_->setResultHandler([this](net::BonjourService::State state, const std::string& detail) {
      if (state == net::BonjourService::State::Published) {
        core::log("Bonjour Service Published: domain(%s) type(%s) name(%s)", domain_.c_str(), type_.c_str(),
                  netService_->publishedName().c_str());
      } else if (state == net::BonjourService::State::Failed) {
        core::log("Failed to Publish Service: domain(%s) type(%s) name(%s)", domain_.c_str(), type_.c_str(),
                  name_.c_str());
        core::log("Error Dict: %s", detail.c_str());
      }
      if (publicationHandler_) publicationHandler_(state, detail);
    });
    netService_->publish();
  }
  return true;
}

const ServedFolder& HTTPServer::servedFolder() {
  if (!servedFolder_ || !servedFolder_->isOpen())
    servedFolder_ = std::make_unique<ServedFolder>(documentRoot_);
  return *servedFolder_;
}

std::string HTTPServer::publishedName() const {
  return netService_ && netService_->state() == net::BonjourService::State::Published
             ? netService_->publishedName()
             : "";
}

bool HTTPServer::stop() {
  netService_.reset();
  asyncSocket_->disconnect();
  running_ = false;
  std::vector<std::shared_ptr<HTTPConnection>> closing;
  {
    std::lock_guard<std::mutex> lock(connectionsLock_);
    // The connections are taken out under the lock but released after it, so the lock is not held
    // while they are destroyed.
    closing.swap(connections_);
  }
  closing.clear();  // each connection disconnects its socket as it goes
  return true;
}

size_t HTTPServer::numberOfHTTPConnections() const {
  std::lock_guard<std::mutex> lock(connectionsLock_);
  return connections_.size();
}

void HTTPServer::onSocketDidAcceptNewSocket(net::AsyncSocket&, std::shared_ptr<net::AsyncSocket> newSocket) {
  auto connection = connectionFactory_(std::move(newSocket), *this);
  size_t count;
  {
    std::lock_guard<std::mutex> lock(connectionsLock_);
    connections_.push_back(std::move(connection));
    count = connections_.size();
  }
  // With maxConnections_ 64, the 64th client sets the hold, and the log line is written once until
  // the count drops below 64 again.
  if (count >= maxConnections_) {
    if (!capLogged_) core::log("HTTP Server: %zu clients already, the next wait", maxConnections_);
    capLogged_ = true;
    asyncSocket_->holdAccepting(true);
  }
}

void HTTPServer::connectionDidDie(HTTPConnection& connection) {
  std::shared_ptr<HTTPConnection> dying;
  size_t count;
  {
    std::lock_guard<std::mutex> lock(connectionsLock_);
    const auto it = std::find_if(connections_.begin(), connections_.end(),
                                 [&](const auto& held) { return held.get() == &connection; });
    // A connection no longer held, for example after stop, changes nothing.
    if (it == connections_.end()) return;
    dying = std::move(*it);
    connections_.erase(it);
    count = connections_.size();
  }
  if (count < maxConnections_) {
    capLogged_ = false;
    asyncSocket_->holdAccepting(false);  // the first client waiting is taken next
  }
  // The connection is still on the stack of its own socket's report: it goes once that has returned, and
  // with it its descriptor, so a listener that ran out of them may accept again.
  core::RunLoop::main().post([dying = std::move(dying), listener = asyncSocket_]() mutable {
    dying.reset();
    listener->resumeAccepting();
  });
}

}  // namespace quilt
