// A TCP socket on the main run loop: it listens on IPv4 and IPv6, turns each accepted connection into a
// socket of its own, and serves queued reads and writes without blocking, telling its delegate of every
// finished step. Every read and write carries a tag that comes back with its completion.
//
// Reads and writes only queue a packet; the queue is served on a later pass of the loop, so they may be
// queued before the connection is open. A terminator read never consumes bytes past its terminator: the
// surplus waits in the socket for the next read. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/run_loop.h"

namespace net {

inline constexpr const char* kAsyncSocketErrorDomain = "AsyncSocketErrorDomain";
inline constexpr const char* kPosixErrorDomain = "NSPOSIXErrorDomain";

enum AsyncSocketErrorCode : long {
  kAsyncSocketCFSocketError = -1,
  kAsyncSocketCanceledError = 1,
  kAsyncSocketConnectTimeoutError = 2,
  kAsyncSocketReadMaxedOutError = 3,
  kAsyncSocketReadTimeoutError = 4,
  kAsyncSocketWriteTimeoutError = 5,
};

struct SocketError {
  std::string domain;
  long code = 0;
  std::string description;

  static SocketError own(AsyncSocketErrorCode code);
  static SocketError posix(int errorNumber);
};

class AsyncSocket;

// Every operation has a default that does nothing, so a delegate implements only what it needs.
class AsyncSocketDelegate {
 public:
  virtual ~AsyncSocketDelegate() = default;
  // The listening socket's delegate; it must keep the new socket, which otherwise closes.
  virtual void onSocketDidAcceptNewSocket(AsyncSocket& listener, std::shared_ptr<AsyncSocket> newSocket);
  // False closes the new socket without any further delegate call.
  virtual bool onSocketWillConnect(AsyncSocket& socket);
  virtual void onSocketDidConnectToHost(AsyncSocket& socket, const std::string& host, uint16_t port);
  virtual void onSocketDidReadData(AsyncSocket& socket, std::vector<uint8_t> data, long tag);
  virtual void onSocketDidReadPartialDataOfLength(AsyncSocket& socket, size_t length, long tag);
  virtual void onSocketDidWriteDataWithTag(AsyncSocket& socket, long tag);
  // At once, while closing; nothing means the peer ended the stream.
  virtual void onSocketWillDisconnectWithError(AsyncSocket& socket, const std::optional<SocketError>& error);
  // On a later pass after the close.
  virtual void onSocketDidDisconnect(AsyncSocket& socket);
};

class AsyncSocket : public std::enable_shared_from_this<AsyncSocket> {
 public:
  // The delegate is not owned: its owner clears it (setDelegate(nullptr)) before the delegate goes.
  static std::shared_ptr<AsyncSocket> create(AsyncSocketDelegate* delegate = nullptr);
  ~AsyncSocket();
  AsyncSocket(const AsyncSocket&) = delete;
  AsyncSocket& operator=(const AsyncSocket&) = delete;

  AsyncSocketDelegate* delegate() const { return delegate_; }
  void setDelegate(AsyncSocketDelegate* delegate) { delegate_ = delegate; }
  void enablePreBuffering() { preBuffering_ = true; }
  static std::vector<uint8_t> CRLFData() { return {'\r', '\n'}; }

  // Listens on every address of both families; port 0 lets the system choose one port for both. Throws
  // std::logic_error without a delegate or when already listening (a programming error).
  [[nodiscard]] bool acceptOnPort(uint16_t port, SocketError* error = nullptr);
  uint16_t localPort() const;
  // A listening socket that runs out of descriptors (or kernel memory) for the connections it accepts
  // stops looking at its listening sockets, logs that once and looks again once this is called (a
  // connection has ended and given its descriptor back) or a second has passed. Without this the waiting
  // connection would wake the loop at once again and again, and the loop would do nothing else.
  void resumeAccepting();
  // While held, the listening socket accepts nobody: new clients wait in the system's queue of
  // connections for the socket (its backlog) until it is let go, as a server at its cap of clients needs.
  void holdAccepting(bool held);

  // A negative timeout means none; a negative maxLength means no limit. A read's timeout bounds the whole
  // read; a write's bounds how long it may stand still (it restarts whenever bytes go out), so a large
  // write to a slow but steady peer completes, while a peer that stops reading is dropped: its
  // connection is reset, with what was still queued for it.
  void readDataToLength(size_t length, double timeout, long tag);
  void readDataToData(std::vector<uint8_t> terminator, double timeout, long maxLength, long tag);
  void writeData(std::vector<uint8_t> data, double timeout, long tag);
  // How a file write holds the file: its own handle, so that the caller may close its own at once, or the
  // caller's, which the caller keeps open until the write has completed or the socket has closed (one
  // handle fewer to make and close a reply).
  enum class FileHandleUse { Duplicate, Borrow };
  // Sends `length` bytes of an open file from `offset` straight from the file to the connection, never
  // copied through this process. Should the file end first, the connection closes: the peer was promised
  // `length` bytes.
  void writeFileRange(int file, uint64_t offset, uint64_t length, double timeout, long tag,
                      FileHandleUse use = FileHandleUse::Duplicate);

  // The peer's address as text (dotted IPv4 or IPv6) and port; empty and 0 once closed.
  std::string connectedHost() const;
  uint16_t connectedPort() const;
  bool isConnected() const { return fd_ >= 0; }

  // Ends the sending side (the peer reads the end of the stream) while reading goes on.
  void shutdownWriting();
  void disconnect() { close(); }
  void closeWithError(std::optional<SocketError> error);

 private:
  struct ReadPacket {
    std::vector<uint8_t> buffer;
    size_t bytesDone = 0;
    double timeout = -1;
    long maxLength = -1;
    long tag = 0;
    std::vector<uint8_t> term;  // empty for a fixed-length read
  };
  struct WritePacket {
    ~WritePacket();
    std::vector<uint8_t> buffer;
    size_t bytesDone = 0;
    long tag = 0;
    double timeout = -1;
    double lastProgress = 0;  // loop time of the last bytes sent, or of the peer taking queued ones
    int queuedBytes = -1;     // the socket's unsent and unacknowledged bytes when last looked at
    // A file range instead of the buffer: the handle of the file (the socket's own unless borrowed), and
    // what is left of it.
    int file = -1;
    bool ownsFile = true;
    uint64_t fileOffset = 0;
    uint64_t fileBytesLeft = 0;
  };

  explicit AsyncSocket(AsyncSocketDelegate* delegate) : delegate_(delegate) {}
  void close();
  void doAccept(int listenFd);
  // Watches the listening sockets unless accepting is paused or held.
  void watchListeners();
  void unwatchListeners();
  void pauseAccepting(int reason);
  void adoptAcceptedFd(int fd);
  void didOpen();
  // Runs the step on a later pass of the loop, unless a close comes first.
  void scheduleDequeue(void (AsyncSocket::*step)());
  void maybeDequeueRead();
  void maybeDequeueWrite();
  void doBytesAvailable();
  void takeIdleBytes();
  void doSendBytes();
  // One send of the current write: answers false when the socket cannot take more now or has closed.
  bool sendSomeBytes(WritePacket& write);
  void finishCurrentWrite();
  void armWriteTimer(double delay);
  // Makes the close drop what is still queued for the peer and reset the connection.
  void discardUnsentBytes();
  void endCurrentRead();
  void endCurrentWrite();
  size_t safeReadLength() const;
  void updateWatch();
  void onFdReady(core::FdEvents ready);

  AsyncSocketDelegate* delegate_ = nullptr;
  int listen4_ = -1;
  int listen6_ = -1;
  core::TaskId listenWatch4_ = 0;
  core::TaskId listenWatch6_ = 0;
  core::TaskId acceptRetryTimer_ = 0;  // while accepting is paused
  bool acceptPaused_ = false;
  bool acceptHeld_ = false;
  bool acceptFailureLogged_ = false;  // since the waiting clients were last all taken
  int fd_ = -1;                       // the accepted connection
  core::TaskId fdWatch_ = 0;
  core::FdEvents watchedEvents_{};

  std::deque<std::unique_ptr<ReadPacket>> readQueue_;
  std::unique_ptr<ReadPacket> currentRead_;
  core::TaskId readTimer_ = 0;
  std::vector<uint8_t> partialReadBuffer_;
  std::deque<std::unique_ptr<WritePacket>> writeQueue_;
  std::unique_ptr<WritePacket> currentWrite_;
  core::TaskId writeTimer_ = 0;

  bool preBuffering_ = true;
  bool started_ = false;
  bool opened_ = false;
  bool closingWithError_ = false;
  bool peerEnded_ = false;  // the peer's end of stream arrived while no read waited
  // Owners of the delayed calls: dequeues are cancelled by a close, a pending disconnect report only by a
  // later close or the end of the socket.
  const char dequeueOwner_ = 0;
  const char disconnectOwner_ = 0;
};

}  // namespace net
