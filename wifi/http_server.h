// The embedded HTTP server: listens on a port of both address families with one socket, makes one
// connection object of the configured kind for every client, keeps it until it dies, and announces
// itself on the local network when a service type is set. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/async_socket.h"
#include "platform/net/bonjour_service.h"
#include "wifi/request_path.h"

namespace quilt {

class HTTPConnection;

class HTTPServer : public net::AsyncSocketDelegate {
 public:
  using ConnectionFactory =
      std::function<std::shared_ptr<HTTPConnection>(std::shared_ptr<net::AsyncSocket>, HTTPServer&)>;

  HTTPServer();
  ~HTTPServer() override;
  HTTPServer(const HTTPServer&) = delete;
  HTTPServer& operator=(const HTTPServer&) = delete;

  const std::string& documentRoot() const { return documentRoot_; }
  void setDocumentRoot(std::string folder) {
    documentRoot_ = std::move(folder);
    servedFolder_.reset();
  }
  // The document root, opened and its real place found once per start (again should it have been
  // missing then).
  const ServedFolder& servedFolder();
  // Each connection is made with its socket, this server and the extra values given here.
  template <typename Connection, typename... Extra>
  void setConnectionClass(Extra... extra) {
    connectionFactory_ = [extra...](std::shared_ptr<net::AsyncSocket> socket, HTTPServer& server) {
      return std::make_shared<Connection>(std::move(socket), server, extra...);
    };
  }
  const std::string& domain() const { return domain_; }
  void setDomain(std::string domain) { domain_ = std::move(domain); }
  const std::string& type() const { return type_; }
  void setType(std::string type) { type_ = std::move(type); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The port asked for; after a successful start, the port bound.
  uint16_t port() const { return port_; }
  void setPort(uint16_t port) { port_ = port; }
  // How long a request head may take to arrive, a body piece or a reply may stand still, and an idle
  // connection is kept.
  double requestTimeout() const { return requestTimeout_; }
  void setRequestTimeout(double seconds) { requestTimeout_ = seconds; }
  // Most clients served at once, so that a crowd cannot take every descriptor of the process. Clients
  // beyond them are not taken until one of them ends: they wait in the system's queue of connections for
  // the listening socket, and a busy page loads late rather than failing.
  size_t maxConnections() const { return maxConnections_; }
  void setMaxConnections(size_t count) { maxConnections_ = count; }
  // Largest request body a connection takes (bodies announced longer are answered 413).
  uint64_t maxBodyLength() const { return maxBodyLength_; }
  void setMaxBodyLength(uint64_t bytes) { maxBodyLength_ = bytes; }

  // The announcement's outcome (main thread), for a panel that tells whether its name is published.
  void setPublicationHandler(net::BonjourService::ResultHandler handler) {
    publicationHandler_ = std::move(handler);
  }
  // The announced name once published; empty before and without a publication.
  std::string publishedName() const;

  // False with the socket's error when the port cannot be bound (in use, not allowed).
  [[nodiscard]] bool start(net::SocketError* error = nullptr);
  bool stop();
  bool isRunning() const { return running_; }
  size_t numberOfHTTPConnections() const;

  // The connection's socket has disconnected: it is let go on a later pass.
  void connectionDidDie(HTTPConnection& connection);

  void onSocketDidAcceptNewSocket(net::AsyncSocket& listener,
                                  std::shared_ptr<net::AsyncSocket> newSocket) override;

 private:
  std::shared_ptr<net::AsyncSocket> asyncSocket_;
  std::string documentRoot_;
  std::unique_ptr<ServedFolder> servedFolder_;
  ConnectionFactory connectionFactory_;
  std::string domain_ = "local.";
  std::string type_;
  std::string name_;
  uint16_t port_ = 0;
  double requestTimeout_ = 30;
  uint64_t maxBodyLength_ = uint64_t{64} << 20;
  size_t maxConnections_ = 64;
  bool capLogged_ = false;  // since the connections were last below the cap
  bool running_ = false;
  std::unique_ptr<net::BonjourService> netService_;
  net::BonjourService::ResultHandler publicationHandler_;
  mutable std::mutex connectionsLock_;
  std::vector<std::shared_ptr<HTTPConnection>> connections_;
};

}  // namespace quilt
