#pragma once

#include <string_view>

#include "platform/server_socket.h"
#include "platform/tcp_socket.h"

// The editor's server socket (winMain.Socket): at most ten connections, two
// kept ready, no port until a board is chosen. Each connection gets a
// ClientHandler.
class SocketHandler : public platform::ServerSocket {
 public:
  explicit SocketHandler(QObject* parent = nullptr);

 protected:
  platform::TCPSocket* Event_AddSocket() override;
};

// One editor connection: cuts the byte stream into requests, answers each in
// the order they arrived and keeps the connection open for the next one. While
// Utility::flgServerRunning is false it closes itself instead of answering.
class ClientHandler : public platform::TCPSocket {
 public:
  // A pipelined burst is answered this many requests per loop turn.
  static constexpr int kRequestsPerTurn = 32;

 protected:
  void Event_DataAvailable() override;
  void Event_Error(int code) override;  // ignored: the editor reconnects by itself

 private:
  class AnswerThread;
  // A command whose board waits for its device is handled in a cooperative
  // thread; this connection takes its next request once that one's answer
  // has gone.
  void AnswerInThread(std::string_view headerBlock, bool head);
  void AnswerThreadDone();
  // Writes one answer in one write; false when this connection is done with
  // (gone meanwhile, or closed because the server no longer runs).
  bool Answer(std::string& response, const std::string& body, bool head);

  // A board that waits for its device pumps the event loop, and the socket
  // layer may report this connection's data again meanwhile; the outer loop
  // answers what came, after the request in hand, so answers keep their order.
  bool handling_ = false;
  static constexpr size_t kMaxReservedBody = 16 * 1024;
  size_t lastBodyBytes_ = 0;
};
