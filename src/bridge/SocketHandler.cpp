#include "bridge/SocketHandler.h"

#include <QPointer>
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "bridge/Handle.h"
#include "bridge/RequestFraming.h"
#include "core/Utility.h"
#include "platform/thread.h"

SocketHandler::SocketHandler(QObject* parent) : platform::ServerSocket(parent) {
  MaximumSocketsConnected = 10;
  MinimumSocketsAvailable = 2;
}

platform::TCPSocket* SocketHandler::Event_AddSocket() { return new ClientHandler; }

void ClientHandler::Event_DataAvailable() {
  if (handling_) return;
  // The board's handler may pump the event loop long enough for the editor to
  // give up and the server to delete this connection.
  QPointer<ClientHandler> alive(this);
  for (int answered = 0;; ++answered) {
    if (!Utility::flgServerRunning) {
      Close();
      return;
    }
    // A client that sends without reading gets nothing more handled until it
    // has taken its answers; the socket calls again once they drained.
    if (WriteBacklogged()) return;
    // One connection's burst must not hold up the editor's other connections
    // and the window: the rest of it waits for the next loop turn.
    if (answered == kRequestsPerTurn) {
      ComeBackLater();
      return;
    }
    RequestFraming::Result next = RequestFraming::Take(Lookahead());
    switch (next.step) {
      case RequestFraming::Step::NeedMore:
        return;
      case RequestFraming::Step::Close:
        Close();
        return;
      case RequestFraming::Step::Skip:
        Discard(next.length);
        continue;
      case RequestFraming::Step::Request:
        break;
    }
    // The header block stays in the buffer while it is handled: a board that
    // pumps the loop meanwhile leaves this connection's buffer alone (reading
    // stops while its handler runs). The body, if any, goes with the header
    // block: nothing the editor sends needs it.
    const std::string_view headerBlock = next.headerBlock;
    const bool head = headerBlock.starts_with("HEAD ");
    if (Handle::RunsInThread(headerBlock)) {
      AnswerInThread(headerBlock, head);
      Discard(next.length);
      return;
    }
    std::string response, body;
    // The last answer's size is the best guess of this one's: a poll body
    // then grows in one piece, not line by line.
    body.reserve(lastBodyBytes_);
    {
      // Cleared, and the request taken out of the buffer, also when a
      // board's handler throws: the connection must go on with the requests
      // after this one (on the next loop turn), not handle this one again.
      struct Handling {
        QPointer<ClientHandler> self;
        size_t length;
        ~Handling() {
          if (!self) return;
          self->handling_ = false;
          self->Discard(length);
          if (std::uncaught_exceptions() > 0) self->ComeBackLater();
        }
      } handling{alive, next.length};
      handling_ = true;
      Handle::Handle(this, headerBlock, response, body);
    }
    if (!alive || !Answer(response, body, head)) return;
  }
}

bool ClientHandler::Answer(std::string& response, const std::string& body, bool head) {
  // Given up meanwhile (the pool needed room): nothing more to answer.
  if (!IsConnected()) return false;
  // The user switched boards meanwhile: this connection belongs to a server
  // that no longer listens.
  if (!Utility::flgServerRunning) {
    Close();
    return false;
  }
  // One write: the answer leaves whole, in this loop turn. HEAD asks for
  // the header block alone.
  lastBodyBytes_ = std::min(body.size(), kMaxReservedBody);
  response += "\r\n";
  if (!head) response += body;
  Write(response);
  return true;
}

class ClientHandler::AnswerThread : public platform::Thread {
 public:
  AnswerThread(ClientHandler& client, std::string_view headerBlock, bool head)
      : client_(&client), headerBlock_(headerBlock), head_(head) {}

 protected:
  void Event_Run() override {
    // The connection goes on with its next request however the handler
    // ends, as after an answer given at once.
    struct Done {
      QPointer<ClientHandler>& client;
      ~Done() {
        if (client) client->AnswerThreadDone();
      }
    } done{client_};
    std::string response, body;
    Handle::Handle(client_, headerBlock_, response, body);
    if (client_) client_->Answer(response, body, head_);
  }

 private:
  // The connection may end, and go, while the board waits.
  QPointer<ClientHandler> client_;
  const std::string headerBlock_;
  const bool head_;
};

void ClientHandler::AnswerInThread(std::string_view headerBlock, bool head) {
  handling_ = true;
  HoldForHandler();
  std::make_shared<AnswerThread>(*this, headerBlock, head)->Run();
}

void ClientHandler::AnswerThreadDone() {
  handling_ = false;
  ComeBackLater();
  LetGoForHandler();
}

void ClientHandler::Event_Error(int) {}
