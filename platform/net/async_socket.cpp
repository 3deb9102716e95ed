#include "platform/net/async_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/core/log.h"

namespace net {

namespace {

// Bytes handed to one send(): large enough for loopback speed, small enough not to hold the loop long.
constexpr size_t kMaxBytesPerWrite = 64 * 1024;
// A file range is handed over in larger steps: nothing is copied through the process, and the kernel
// stops early anyway once the socket's buffer is full.
constexpr uint64_t kMaxFileBytesPerWrite = 1024 * 1024;
constexpr size_t kPreBufferLength = 256;
// Bytes taken from the connection while no read waits for them (so that the end of the stream is seen);
// beyond this the socket stops looking until a read is queued.
constexpr size_t kMaxIdleBuffer = 64 * 1024;

core::RunLoop& loop() {
  return core::RunLoop::main();
}

std::string ownErrorText(AsyncSocketErrorCode code) {
  switch (code) {
    case kAsyncSocketCFSocketError:
      return "General CFSocket error";
    case kAsyncSocketCanceledError:
      return "Connection canceled";
    case kAsyncSocketConnectTimeoutError:
      return "Attempt to connect to host timed out";
    case kAsyncSocketReadMaxedOutError:
      return "Read operation reached set maximum length";
    case kAsyncSocketReadTimeoutError:
      return "Read operation timed out";
    case kAsyncSocketWriteTimeoutError:
      return "Write operation timed out";
  }
  return "";
}

int listeningSocket(int family, uint16_t port) {
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  int bound = -1;
  if (family == AF_INET) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } else {
    // The IPv4 socket holds the IPv4 side of the port.
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_any;
    address.sin6_port = htons(port);
    bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (bound != 0 || listen(fd, SOMAXCONN) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// sendfile() has no MSG_NOSIGNAL: writing to a peer that has gone raises SIGPIPE, which would end the
// program. The signal is held back on this thread around the call and taken away again if the call raised
// it (also when it still sent some bytes before the failure, and so answers their number). A call that sent
// everything it was asked for met no such peer, so only a short one looks for the signal.
ssize_t sendFileWithoutSignal(int socket, int file, off_t* offset, size_t count) {
  sigset_t pipe, previous, pending;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &previous);
  // Only a thread that already held the signal back can have one waiting from before.
  const bool heldBefore = sigismember(&previous, SIGPIPE) == 1;
  const bool alreadyPending = heldBefore && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = sendfile(socket, file, offset, count);
  const int reason = errno;
  if (n != static_cast<ssize_t>(count) && !alreadyPending && sigpending(&pending) == 0 &&
      sigismember(&pending, SIGPIPE) == 1) {
    const timespec none{};
    sigtimedwait(&pipe, nullptr, &none);
  }
  if (!heldBefore) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = reason;
  return n;
}

// The bytes in the socket's send queue not yet acknowledged by the peer; -1 when that is not known.
int queuedByteCount(int fd) {
  int queued = 0;
  return fd >= 0 && ioctl(fd, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

uint16_t portOf(int fd, bool peer) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int result = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                          : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (fd < 0 || result != 0) return 0;
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  return 0;
}

}  // namespace

SocketError SocketError::own(AsyncSocketErrorCode code) {
  return {kAsyncSocketErrorDomain, code, ownErrorText(code)};
}

SocketError SocketError::posix(int errorNumber) {
  return {kPosixErrorDomain, errorNumber, std::strerror(errorNumber)};
}

void AsyncSocketDelegate::onSocketDidAcceptNewSocket(AsyncSocket&, std::shared_ptr<AsyncSocket>) {}
bool AsyncSocketDelegate::onSocketWillConnect(AsyncSocket&) {
  return true;
}
void AsyncSocketDelegate::onSocketDidConnectToHost(AsyncSocket&, const std::string&, uint16_t) {}
void AsyncSocketDelegate::onSocketDidReadData(AsyncSocket&, std::vector<uint8_t>, long) {}
void AsyncSocketDelegate::onSocketDidReadPartialDataOfLength(AsyncSocket&, size_t, long) {}
void AsyncSocketDelegate::onSocketDidWriteDataWithTag(AsyncSocket&, long) {}
void AsyncSocketDelegate::onSocketWillDisconnectWithError(AsyncSocket&, const std::optional<SocketError>&) {}
void AsyncSocketDelegate::onSocketDidDisconnect(AsyncSocket&) {}

std::shared_ptr<AsyncSocket> AsyncSocket::create(AsyncSocketDelegate* delegate) {
  return std::shared_ptr<AsyncSocket>(new AsyncSocket(delegate));
}

AsyncSocket::~AsyncSocket() {
  // No delegate hears of this end: the owner is letting the socket go.
  delegate_ = nullptr;
  close();
  loop().cancelDelayedCalls(&disconnectOwner_);
}

bool AsyncSocket::acceptOnPort(uint16_t port, SocketError* error) {
  if (!delegate_) throw std::logic_error("Attempting to accept without a delegate. Set a delegate first.");
  if (listen4_ >= 0 || listen6_ >= 0 || fd_ >= 0)
    throw std::logic_error(
        "Attempting to accept while connected or accepting connections. Disconnect first.");

  listen4_ = listeningSocket(AF_INET, port);
  if (listen4_ < 0) {
    const int reason = errno;
    core::log("AsyncSocket %p couldn't listen on port %u: %s", static_cast<void*>(this), port,
              std::strerror(reason));
    if (error) *error = SocketError::own(kAsyncSocketCFSocketError);
    return false;
  }
  // Both families on the one port, also when the system chose it.
  listen6_ = listeningSocket(AF_INET6, portOf(listen4_, false));
  watchListeners();
  started_ = true;
  return true;
}

void AsyncSocket::watchListeners() {
  if (acceptPaused_ || acceptHeld_ || listen4_ < 0 || listenWatch4_) return;
  auto weak = weak_from_this();
  listenWatch4_ = loop().watchFd(listen4_, core::FdEvents::Readable, [this, weak](core::FdEvents) {
    if (auto keep = weak.lock()) doAccept(listen4_);
  });
  if (listen6_ >= 0) {
    listenWatch6_ = loop().watchFd(listen6_, core::FdEvents::Readable, [this, weak](core::FdEvents) {
      if (auto keep = weak.lock()) doAccept(listen6_);
    });
  }
}

void AsyncSocket::pauseAccepting(int reason) {
  if (!acceptFailureLogged_) {
    core::log("AsyncSocket %p couldn't accept: %s; waiting for a connection to end", static_cast<void*>(this),
              std::strerror(reason));
    acceptFailureLogged_ = true;
  }
  unwatchListeners();
  acceptPaused_ = true;
  auto weak = weak_from_this();
  acceptRetryTimer_ = loop().performAfterDelay(1, [this, weak] {
    auto keep = weak.lock();
    if (!keep) return;
    acceptRetryTimer_ = 0;
    resumeAccepting();
  });
}

void AsyncSocket::resumeAccepting() {
  if (!acceptPaused_ || listen4_ < 0) return;
  acceptPaused_ = false;
  if (acceptRetryTimer_) loop().cancelDelayedCall(acceptRetryTimer_);
  acceptRetryTimer_ = 0;
  watchListeners();
}

void AsyncSocket::holdAccepting(bool held) {
  if (held == acceptHeld_ || listen4_ < 0) return;
  acceptHeld_ = held;
  if (held) {
    unwatchListeners();
  } else {
    watchListeners();
  }
}

void AsyncSocket::unwatchListeners() {
  for (core::TaskId* watch : {&listenWatch4_, &listenWatch6_}) {
    if (*watch) loop().removeWatch(*watch);
    *watch = 0;
  }
}

uint16_t AsyncSocket::localPort() const {
  if (listen4_ >= 0) return portOf(listen4_, false);
  if (listen6_ >= 0) return portOf(listen6_, false);
  return portOf(fd_, false);
}

void AsyncSocket::doAccept(int listenFd) {
  // Every waiting connection, so a burst of clients costs one wake-up; but none once the delegate holds
  // accepting.
  for (;;) {
    if (listenFd < 0 || acceptHeld_) return;
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      const int reason = errno;
      if (reason == EINTR || reason == ECONNABORTED) continue;
      if (reason == EMFILE || reason == ENFILE || reason == ENOBUFS || reason == ENOMEM) {
        pauseAccepting(reason);
      } else if (reason == EAGAIN || reason == EWOULDBLOCK) {
        acceptFailureLogged_ = false;  // every waiting client taken: a later shortage is news again
      } else {
        core::log("AsyncSocket %p couldn't accept: %s", static_cast<void*>(this), std::strerror(reason));
      }
      return;
    }
    auto newSocket = create(delegate_);
    newSocket->preBuffering_ = preBuffering_;
    if (delegate_) delegate_->onSocketDidAcceptNewSocket(*this, newSocket);
    newSocket->adoptAcceptedFd(fd);
    if (listen4_ < 0 && listen6_ < 0) return;  // the delegate stopped listening
  }
}

void AsyncSocket::adoptAcceptedFd(int fd) {
  fd_ = fd;
  // The last piece of a write goes out at once: waiting for the peer's acknowledgement of the piece
  // before (Nagle), which the peer delays, would stall every reply. Pieces queued together are still
  // joined (MSG_MORE).
  const int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (delegate_ && !delegate_->onSocketWillConnect(*this)) {
    close();  // never started: nobody hears of it
    return;
  }
  started_ = true;
  // The connection is open at once; it is reported on the next pass, as a stream reports its opening.
  scheduleDequeue(&AsyncSocket::didOpen);
}

void AsyncSocket::didOpen() {
  if (fd_ < 0) return;
  opened_ = true;
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd_, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
    const int reason = errno;
    core::log("AsyncSocket couldn't determine IP version of socket");
    core::log("AsyncSocket %p couldn't get socket from streams, %s. Disconnecting.", static_cast<void*>(this),
              std::strerror(reason));
    closeWithError(SocketError::posix(reason));
    return;
  }
  if (delegate_) delegate_->onSocketDidConnectToHost(*this, connectedHost(), connectedPort());
  maybeDequeueRead();
  maybeDequeueWrite();
  updateWatch();
}

std::string AsyncSocket::connectedHost() const {
  if (fd_ < 0) return "";
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd_, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return "";
  char text[INET6_ADDRSTRLEN] = {};
  const void* bytes = peer.ss_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&peer)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr);
  if (!inet_ntop(peer.ss_family, bytes, text, sizeof text)) return "";
  return text;
}

uint16_t AsyncSocket::connectedPort() const {
  return portOf(fd_, true);
}

void AsyncSocket::readDataToLength(size_t length, double timeout, long tag) {
  if (length == 0) return;
  auto packet = std::make_unique<ReadPacket>();
  packet->buffer.resize(length);
  packet->timeout = timeout;
  packet->maxLength = static_cast<long>(length);
  packet->tag = tag;
  readQueue_.push_back(std::move(packet));
  scheduleDequeue(&AsyncSocket::maybeDequeueRead);
}

void AsyncSocket::readDataToData(std::vector<uint8_t> terminator, double timeout, long maxLength, long tag) {
  if (terminator.empty()) return;
  if (maxLength >= 0 && static_cast<size_t>(maxLength) < terminator.size()) return;
  auto packet = std::make_unique<ReadPacket>();
  packet->timeout = timeout;
  packet->maxLength = maxLength;
  packet->tag = tag;
  packet->term = std::move(terminator);
  readQueue_.push_back(std::move(packet));
  scheduleDequeue(&AsyncSocket::maybeDequeueRead);
}

void AsyncSocket::writeData(std::vector<uint8_t> data, double timeout, long tag) {
  if (data.empty()) return;
  auto packet = std::make_unique<WritePacket>();
  packet->buffer = std::move(data);
  packet->timeout = timeout;
  packet->tag = tag;
  writeQueue_.push_back(std::move(packet));
  scheduleDequeue(&AsyncSocket::maybeDequeueWrite);
}

void AsyncSocket::writeFileRange(int file, uint64_t offset, uint64_t length, double timeout, long tag,
                                 FileHandleUse use) {
  if (length == 0) return;
  auto packet = std::make_unique<WritePacket>();
  packet->ownsFile = use == FileHandleUse::Duplicate;
  packet->file = packet->ownsFile ? fcntl(file, F_DUPFD_CLOEXEC, 0) : file;
  if (packet->file < 0) {
    closeWithError(SocketError::posix(errno));
    return;
  }
  packet->fileOffset = offset;
  packet->fileBytesLeft = length;
  packet->timeout = timeout;
  packet->tag = tag;
  writeQueue_.push_back(std::move(packet));
  scheduleDequeue(&AsyncSocket::maybeDequeueWrite);
}

AsyncSocket::WritePacket::~WritePacket() {
  if (ownsFile && file >= 0) ::close(file);
}

void AsyncSocket::scheduleDequeue(void (AsyncSocket::*step)()) {
  auto weak = weak_from_this();
  loop().performAfterDelay(
      0,
      [this, weak, step] {
        if (auto keep = weak.lock()) (this->*step)();
      },
      &dequeueOwner_);
}

void AsyncSocket::maybeDequeueRead() {
  if (currentRead_ || fd_ < 0 || !opened_) return;
  if (readQueue_.empty()) {
    if (peerEnded_ && partialReadBuffer_.empty() && !currentWrite_ && writeQueue_.empty())
      closeWithError(std::nullopt);
    return;
  }
  currentRead_ = std::move(readQueue_.front());
  readQueue_.pop_front();
  if (currentRead_->timeout >= 0) {
    auto weak = weak_from_this();
    readTimer_ = loop().performAfterDelay(currentRead_->timeout, [this, weak] {
      auto keep = weak.lock();
      if (!keep) return;
      readTimer_ = 0;
      endCurrentRead();
      closeWithError(SocketError::own(kAsyncSocketReadTimeoutError));
    });
  }
  doBytesAvailable();
  updateWatch();
}

void AsyncSocket::maybeDequeueWrite() {
  if (currentWrite_ || fd_ < 0 || !opened_) return;
  if (writeQueue_.empty()) {
    // The peer has ended its side and everything for it is written: nothing more can happen here.
    if (peerEnded_ && !currentRead_ && readQueue_.empty()) closeWithError(std::nullopt);
    return;
  }
  currentWrite_ = std::move(writeQueue_.front());
  writeQueue_.pop_front();
  currentWrite_->lastProgress = loop().now();
  if (currentWrite_->timeout >= 0) armWriteTimer(currentWrite_->timeout);
  doSendBytes();
  updateWatch();
}

// The timer looks at the write's last progress when it fires rather than being moved on every send: a
// write that moved on since waits the rest of its time from then.
void AsyncSocket::armWriteTimer(double delay) {
  auto weak = weak_from_this();
  writeTimer_ = loop().performAfterDelay(delay, [this, weak] {
    auto keep = weak.lock();
    if (!keep) return;
    writeTimer_ = 0;
    if (!currentWrite_) return;
    // A peer that reads steadily may leave nothing to send for a while: the socket's queue can hold more
    // than it reads within the time-out, and the socket is writable again only when much of the queue has
    // gone. A queue that shrank since the last look is progress as well.
    if (const int queued = queuedByteCount(fd_); queued >= 0) {
      if (currentWrite_->queuedBytes >= 0 && queued < currentWrite_->queuedBytes)
        currentWrite_->lastProgress = loop().now();
      currentWrite_->queuedBytes = queued;
    }
    const double still = loop().now() - currentWrite_->lastProgress;
    if (still < currentWrite_->timeout) {
      armWriteTimer(currentWrite_->timeout - still);
      return;
    }
    endCurrentWrite();
    discardUnsentBytes();
    closeWithError(SocketError::own(kAsyncSocketWriteTimeoutError));
  });
}

// A peer that stopped taking the bytes would otherwise keep them queued in the system after the close,
// sent to it again and again for minutes, and would never hear of the end behind them: the close resets
// the connection instead.
void AsyncSocket::discardUnsentBytes() {
  if (fd_ < 0) return;
  const linger reset{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

// The fewest bytes that may complete the terminator: after a received tail that already matches the
// terminator's start, only the rest of the terminator is asked for, so nothing past it is taken.
size_t AsyncSocket::safeReadLength() const {
  const ReadPacket& read = *currentRead_;
  const std::vector<uint8_t>& term = read.term;
  size_t result = term.size();
  for (size_t tail = std::min(term.size() - 1, read.bytesDone); tail > 0; --tail) {
    if (std::equal(term.begin(), term.begin() + static_cast<long>(tail),
                   read.buffer.begin() + static_cast<long>(read.bytesDone - tail))) {
      result = term.size() - tail;
      break;
    }
  }
  if (read.maxLength > 0)
    result = std::min(result,
                      static_cast<size_t>(read.maxLength) - std::min<size_t>(read.bytesDone, read.maxLength));
  return result;
}

void AsyncSocket::doBytesAvailable() {
  if (!currentRead_ || fd_ < 0) return;
  ReadPacket& read = *currentRead_;
  size_t totalRead = 0;
  bool done = false, maxedOut = false, endOfStream = false;
  std::optional<SocketError> streamError;

  while (!done && !maxedOut) {
    const bool fixedLength = read.term.empty();
    bool preBuffered = false;
    size_t wanted;
    if (fixedLength) {
      wanted = read.buffer.size() - read.bytesDone;
    } else if (preBuffering_ && partialReadBuffer_.empty()) {
      wanted = kPreBufferLength;
      if (read.maxLength > 0) wanted = std::min(wanted, static_cast<size_t>(read.maxLength) - read.bytesDone);
      preBuffered = true;
    } else {
      wanted = safeReadLength();
    }
    if (wanted == 0) break;
    if (read.buffer.size() < read.bytesDone + wanted) read.buffer.resize(read.bytesDone + wanted);

    size_t got = 0;
    if (!partialReadBuffer_.empty()) {
      got = std::min(wanted, partialReadBuffer_.size());
      std::copy_n(partialReadBuffer_.begin(), got, read.buffer.begin() + static_cast<long>(read.bytesDone));
      partialReadBuffer_.erase(partialReadBuffer_.begin(),
                               partialReadBuffer_.begin() + static_cast<long>(got));
    } else if (peerEnded_) {
      endOfStream = true;
      break;
    } else {
      const ssize_t n = recv(fd_, read.buffer.data() + read.bytesDone, wanted, 0);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) streamError = SocketError::posix(errno);
        break;
      }
      if (n == 0) {
        endOfStream = true;
        break;
      }
      got = static_cast<size_t>(n);
    }
    read.bytesDone += got;
    totalRead += got;

    if (fixedLength) {
      done = read.bytesDone == read.buffer.size();
    } else if (preBuffered) {
      const size_t termLength = read.term.size();
      const size_t searchFrom =
          read.bytesDone + 1 > got + termLength ? read.bytesDone + 1 - got - termLength : 0;
      const auto end = read.buffer.begin() + static_cast<long>(read.bytesDone);
      const auto found = std::search(read.buffer.begin() + static_cast<long>(searchFrom), end,
                                     read.term.begin(), read.term.end());
      if (found != end) {
        const auto after = found + static_cast<long>(termLength);
        partialReadBuffer_.insert(partialReadBuffer_.begin(), after, end);
        read.bytesDone = static_cast<size_t>(after - read.buffer.begin());
        done = true;
      }
    } else if (read.bytesDone >= read.term.size()) {
      done = std::equal(read.term.begin(), read.term.end(),
                        read.buffer.begin() + static_cast<long>(read.bytesDone - read.term.size()));
    }
    if (!done && read.maxLength >= 0 && read.bytesDone >= static_cast<size_t>(read.maxLength))
      maxedOut = true;
  }

  if (done) {
    std::vector<uint8_t> data = std::move(read.buffer);
    data.resize(read.bytesDone);
    const long tag = read.tag;
    endCurrentRead();
    scheduleDequeue(&AsyncSocket::maybeDequeueRead);
    // The delegate may close or drop this socket; the caller's reference keeps it alive.
    if (delegate_) delegate_->onSocketDidReadData(*this, std::move(data), tag);
  } else {
    if (totalRead > 0 && delegate_) delegate_->onSocketDidReadPartialDataOfLength(*this, totalRead, read.tag);
    if (maxedOut) {
      closeWithError(SocketError::own(kAsyncSocketReadMaxedOutError));
      return;
    }
  }
  if (streamError) {
    closeWithError(streamError);
  } else if (endOfStream) {
    closeWithError(std::nullopt);
  }
}

void AsyncSocket::doSendBytes() {
  while (currentWrite_ && fd_ >= 0) {
    WritePacket& write = *currentWrite_;
    const bool complete = write.file >= 0 ? write.fileBytesLeft == 0 : write.bytesDone == write.buffer.size();
    if (complete) {
      finishCurrentWrite();
      return;
    }
    if (!sendSomeBytes(write)) return;  // the next writable event goes on
  }
}

bool AsyncSocket::sendSomeBytes(WritePacket& write) {
  ssize_t n;
  if (write.file >= 0) {
    auto offset = static_cast<off_t>(write.fileOffset);
    n = sendFileWithoutSignal(fd_, write.file, &offset, std::min(write.fileBytesLeft, kMaxFileBytesPerWrite));
    if (n == 0) {
      // The file is shorter than the range: what was promised can no longer be sent.
      closeWithError(SocketError::posix(EIO));
      return false;
    }
    if (n > 0) {
      write.fileOffset += static_cast<uint64_t>(n);
      write.fileBytesLeft -= static_cast<uint64_t>(n);
    }
  } else {
    const size_t left = write.buffer.size() - write.bytesDone;
    const size_t count = std::min(left, kMaxBytesPerWrite);
    // With more to come (the rest of this write, or the next one queued), the kernel may hold a partial
    // segment back to fill it.
    const int more = count < left || !writeQueue_.empty() ? MSG_MORE : 0;
    n = send(fd_, write.buffer.data() + write.bytesDone, count, MSG_NOSIGNAL | more);
    if (n > 0) write.bytesDone += static_cast<size_t>(n);
  }
  if (n > 0) write.lastProgress = loop().now();
  if (n >= 0 || errno == EINTR) return true;
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    // The queue is full: from here on, its draining is what tells a reading peer from one standing still
    // (looked at only now, so a reply that fits the queue costs no extra system call).
    write.queuedBytes = queuedByteCount(fd_);
    return false;
  }
  closeWithError(SocketError::posix(errno));
  return false;
}

void AsyncSocket::finishCurrentWrite() {
  const long tag = currentWrite_->tag;
  endCurrentWrite();
  scheduleDequeue(&AsyncSocket::maybeDequeueWrite);
  if (delegate_) delegate_->onSocketDidWriteDataWithTag(*this, tag);
}

void AsyncSocket::endCurrentRead() {
  if (readTimer_) loop().cancelDelayedCall(readTimer_);
  readTimer_ = 0;
  currentRead_.reset();
}

void AsyncSocket::endCurrentWrite() {
  if (writeTimer_) loop().cancelDelayedCall(writeTimer_);
  writeTimer_ = 0;
  currentWrite_.reset();
}

void AsyncSocket::updateWatch() {
  core::FdEvents wanted{};
  if (fd_ >= 0 && opened_ && !peerEnded_ && (currentRead_ || partialReadBuffer_.size() < kMaxIdleBuffer))
    wanted = wanted | core::FdEvents::Readable;
  if (fd_ >= 0 && currentWrite_) wanted = wanted | core::FdEvents::Writable;
  if (wanted == watchedEvents_ && (fdWatch_ != 0) == (static_cast<unsigned>(wanted) != 0)) return;
  if (fdWatch_) loop().removeWatch(fdWatch_);
  fdWatch_ = 0;
  watchedEvents_ = wanted;
  if (static_cast<unsigned>(wanted) == 0) return;
  auto weak = weak_from_this();
  fdWatch_ = loop().watchFd(fd_, wanted, [this, weak](core::FdEvents ready) {
    if (auto keep = weak.lock()) onFdReady(ready);
  });
}

// With no read waiting, the bytes that arrive are kept for the next read, so that the peer's end of the
// stream is noticed (and the connection closed once nothing is left to write to it).
void AsyncSocket::takeIdleBytes() {
  uint8_t buffer[4096];
  while (fd_ >= 0 && partialReadBuffer_.size() < kMaxIdleBuffer) {
    const ssize_t n =
        recv(fd_, buffer, std::min(sizeof buffer, kMaxIdleBuffer - partialReadBuffer_.size()), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0) {
      closeWithError(SocketError::posix(errno));
      return;
    }
    if (n == 0) {
      peerEnded_ = true;
      if (!currentWrite_ && writeQueue_.empty() && readQueue_.empty()) closeWithError(std::nullopt);
      return;
    }
    partialReadBuffer_.insert(partialReadBuffer_.end(), buffer, buffer + n);
  }
}

void AsyncSocket::onFdReady(core::FdEvents ready) {
  if (core::hasEvent(ready, core::FdEvents::Readable)) {
    if (currentRead_) {
      doBytesAvailable();
    } else {
      takeIdleBytes();
    }
  }
  if (core::hasEvent(ready, core::FdEvents::Writable)) doSendBytes();
  updateWatch();
}

void AsyncSocket::shutdownWriting() {
  if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

void AsyncSocket::closeWithError(std::optional<SocketError> error) {
  closingWithError_ = true;
  if (started_) {
    if (currentRead_) {
      const auto& read = *currentRead_;
      partialReadBuffer_.insert(partialReadBuffer_.begin(), read.buffer.begin(),
                                read.buffer.begin() + static_cast<long>(read.bytesDone));
      endCurrentRead();
    }
    readQueue_.clear();
    writeQueue_.clear();
    if (delegate_) delegate_->onSocketWillDisconnectWithError(*this, error);
  }
  close();
}

void AsyncSocket::close() {
  endCurrentRead();
  endCurrentWrite();
  readQueue_.clear();
  writeQueue_.clear();
  loop().cancelDelayedCalls(&dequeueOwner_);
  partialReadBuffer_.clear();
  loop().cancelDelayedCalls(&disconnectOwner_);
  for (core::TaskId* watch : {&fdWatch_, &listenWatch4_, &listenWatch6_}) {
    if (*watch) loop().removeWatch(*watch);
    *watch = 0;
  }
  if (acceptRetryTimer_) loop().cancelDelayedCall(acceptRetryTimer_);
  acceptRetryTimer_ = 0;
  acceptPaused_ = false;
  acceptHeld_ = false;
  acceptFailureLogged_ = false;
  watchedEvents_ = {};
  for (int* fd : {&fd_, &listen4_, &listen6_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (started_ && delegate_) {
    auto weak = weak_from_this();
    loop().performAfterDelay(
        0,
        [this, weak] {
          auto keep = weak.lock();
          if (keep && delegate_) delegate_->onSocketDidDisconnect(*this);
        },
        &disconnectOwner_);
  }
  started_ = false;
  opened_ = false;
  peerEnded_ = false;
  closingWithError_ = false;
}

}  // namespace net
