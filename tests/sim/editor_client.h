#pragma once

#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace sim {

struct HttpResponse {
  std::string statusLine;  // "HTTP/1.1 200 OK"
  std::string headers;  // the header lines after the status line, CR LF separated
  std::string body;
};

// Talks to 127.0.0.1:port the way the Scratch 2 editor does: one keep-alive
// connection, requests as raw bytes so a test can split one across packets
// or send several in one.
//
// Two ways to wait for an answer: the pumping calls run the Qt event loop
// while they wait (for a test whose server runs on the main thread); the
// blocking calls never touch Qt (for use from a std::thread). Do not mix the
// two on one client.
class EditorClient {
 public:
  explicit EditorClient(int port, std::string host = "127.0.0.1");
  ~EditorClient();
  EditorClient(const EditorClient&) = delete;
  EditorClient& operator=(const EditorClient&) = delete;

  // Connects (does not need the server's loop to run); false when refused.
  bool connect();
  bool connected() const { return fd_ >= 0; }
  // True once the server has closed the connection.
  bool closedByPeer() const { return peerClosed_; }
  void close();

  // Sends exactly these bytes as one packet.
  bool sendRaw(const std::string& bytes);
  // The request the editor sends for a path ("/poll", "/reset_all").
  std::string request(const std::string& path) const;

  // One response, by its Content-Length (or up to the close without one).
  std::optional<HttpResponse> readResponse(int timeoutMs = 2000);  // pumps the loop
  std::optional<HttpResponse> readResponseBlocking(int timeoutMs = 2000);  // no Qt
  std::optional<HttpResponse> get(const std::string& path, int timeoutMs = 2000);  // pumps
  std::optional<HttpResponse> getBlocking(const std::string& path, int timeoutMs = 2000);  // no Qt

 private:
  bool ReadAvailable();  // false once the peer closed or failed
  std::optional<HttpResponse> TakeResponse();

  int port_;
  std::string host_;
  int fd_ = -1;
  bool peerClosed_ = false;
  std::string inbox_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace sim
