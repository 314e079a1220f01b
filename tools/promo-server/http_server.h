#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace promo {

// What the server sends for one path, and how: well, or in one of the ways a poor server fails.
struct Response {
  int status = 200;
  std::string contentType = "application/octet-stream";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // extra ones, such as Location
  // The Content-Length sent: the body's own by default; none, and the body ends when the
  // connection closes; or a number that is not the body's.
  enum class Length { Body, None, Announced } length = Length::Body;
  size_t announced = 0;
  bool silent = false;       // reads the request and never answers
  int msPerByte = 0;         // sends the body one byte at a time, this far apart
  bool held = false;         // sends the headers, then the body only once release() is called
};

// A small HTTP/1.1 server on 127.0.0.1 for the promotion sample content and for tests: GET and
// HEAD by exact path, one connection at a time per thread, each closed after its answer.
// Ending it closes every connection at once, also those held, silent or slow.
class HttpServer {
 public:
  // Listens on the port (0: any free one); throws std::runtime_error when it cannot.
  explicit HttpServer(int port = 0);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Thread-safe. A path with no route answers 404.
  void route(const std::string& path, Response response);
  // Lets every held response send its body.
  void release();
  // How many requests have come for the path.
  int requests(const std::string& path);

 private:
  void acceptLoop();
  void serve(int client);
  bool sendAll(int client, std::string_view bytes);
  // Sleeps up to `ms`; false when the server is ending.
  bool pause(int ms);

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};  // a byte written here ends every wait
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool released_ = false;
  std::map<std::string, Response> routes_;
  std::map<std::string, int> counts_;
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  std::list<Connection> connections_;
  std::thread acceptor_;
};

}  // namespace promo
