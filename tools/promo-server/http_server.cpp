/*
 * Answers HTTP requests on the loopback address from a table of canned responses, with one
 * accepting thread and one thread per connection. The accept loop hands each client to serve(),
 * which reads the request head, copies the matching response under the mutex and sends it with the
 * lock released. The mutex guards the routes, the counts and the two flags. Shutdown reaches
 * threads in two ways: the pipe wakes those in poll(), the condition variable those waiting for
 * release().
 */
#include "tools/promo-server/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace promo {

namespace {

constexpr size_t kMaxRequestHead = 16 * 1024;

std::string reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

HttpServer::HttpServer(int port) {
  if (pipe(wake_) != 0) throw std::runtime_error("cannot make a pipe");
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 64) != 0) {
    // Taken before the close() calls, which may change errno. The descriptors are closed by hand
    // because a constructor that throws never runs the destructor.
    std::string why = std::strerror(errno);
    if (listener_ >= 0) close(listener_);
    close(wake_[0]);
    close(wake_[1]);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + why);
  }
  // With port 0 the kernel picks the port, so the real one is read back from the socket.
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer() {
  {
    // Set under the mutex so that a thread between testing the flags and going to sleep cannot
    // miss the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  [[maybe_unused]] auto written = write(wake_[1], "x", 1);
  // The acceptor goes first: after that nothing else touches connections_, so the loop needs no
  // lock. Holding one would deadlock with threads that still need the mutex to finish.
  acceptor_.join();
  for (auto& connection : connections_) connection.thread.join();
  close(listener_);
  close(wake_[0]);
  close(wake_[1]);
}

void HttpServer::route(const std::string& path, Response response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

void HttpServer::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

int HttpServer::requests(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A path never requested yields 0, and gains an entry in the map.
  return counts_[path];
}

bool HttpServer::pause(int ms) {
  pollfd wake{wake_[0], POLLIN, 0};
  // Only a full timeout gives 0. The wake byte is never read, so the pipe stays readable and every
  // later call returns false at once.
  return poll(&wake, 1, ms) == 0;
}

void HttpServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(mutex_);
    // `done` read once: a connection ending between two reads would be dropped unjoined.
    std::erase_if(connections_, [](Connection& c) {
      if (!c.done) return false;
      c.thread.join();
      return true;
    });
    // A list keeps its elements in place, so the reference the thread captures outlives other
    // insertions and removals.
    Connection& connection = connections_.emplace_back();
    connection.thread = std::thread([this, client, &connection] {
      serve(client);
      close(client);
      connection.done = true;
    });
  }
}

bool HttpServer::sendAll(int client, std::string_view bytes) {
  while (!bytes.empty()) {
    pollfd fds[2] = {{client, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return false;
    // MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE. A send
    // may take only part of the bytes, hence the loop.
    ssize_t sent = send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(size_t(sent));
  }
  return true;
}

void HttpServer::serve(int client) {
  std::string head;
  while (head.find("\r\n\r\n") == std::string::npos) {
    // Tested before each read, so a head of exactly 16384 bytes may still grow by 4096 to 20480.
    if (head.size() > kMaxRequestHead) return;
    pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
    char buffer[4096];
    ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    head.append(buffer, size_t(got));
  }
  std::istringstream line(head.substr(0, head.find("\r\n")));
  std::string method, path;
  // "GET /a?x=1 HTTP/1.1" gives the path "/a?x=1", which does not match a route for "/a".
  line >> method >> path;

  Response response;
  {
    std::lock_guard lock(mutex_);
    ++counts_[path];
    auto found = routes_.find(path);
    if (found != routes_.end()) {
      response = found->second;
    } else {
      response.status = 404;
      response.contentType = "text/plain";
      response.body = "not found\n";
    }
  }
  if (method != "GET" && method != "HEAD") {
    response = {};
    response.status = 405;
    response.contentType = "text/plain";
  }
  if (response.silent) {
    while (pause(60'000)) {
    }
    return;
  }

  std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonOf(response.status) + "\r\n";
  reply += "Content-Type: " + response.contentType + "\r\nConnection: close\r\n";
  if (response.length == Response::Length::Body) {
    reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  } else if (response.length == Response::Length::Announced) {
    reply += "Content-Length: " + std::to_string(response.announced) + "\r\n";
  }
  for (const auto& [name, value] : response.headers) reply += name + ": " + value + "\r\n";
  reply += "\r\n";
  if (!sendAll(client, reply) || method == "HEAD") return;

  if (response.held) {
    std::unique_lock lock(mutex_);
    // released_ is never reset, so held responses requested after release() do not wait.
    changed_.wait(lock, [this] { return released_ || stopping_; });
    if (stopping_) return;
  }
  if (response.msPerByte > 0) {
    for (char c : response.body) {
      if (!sendAll(client, std::string_view(&c, 1)) || !pause(response.msPerByte)) return;
    }
    return;
  }
  sendAll(client, response.body);
  // Ends the stream after the body, which marks its end for a client given no Content-Length.
  shutdown(client, SHUT_WR);
}

}  // namespace promo
