#include "bridge/HandleScratch.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/BoardCatalogue.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/text.h"

namespace HandleScratch {

std::vector<std::string> PathElements(const std::string& path) {
  std::vector<std::string> elements;
  elements.reserve(size_t(std::count(path.begin(), path.end(), '/')) + 1);
  size_t from = 0;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', from)) {
    elements.push_back(path.substr(from, slash - from));
    from = slash + 1;
  }
  elements.push_back(path.substr(from));
  return elements;
}

std::string CrossDomainPolicy(int32_t port) {
  std::string policy = "<cross-domain-policy>\r\n";
  policy += "<allow-access-from domain=\"*\" to-ports=\"" + std::to_string(port) + "\"/>\r\n";
  policy += "</cross-domain-policy>\r\n";
  // The Flash player reads a policy served on a socket up to a 0 byte.
  policy += '\0';
  return policy;
}

void HandleScratch(ClientHandler*, std::string_view headerBlock, std::string& response, std::string& body) {
  // Translated once per change of language or board, not for every poll.
  static Foreign::TranslatedText connected("%1 is connected");
  static Foreign::TranslatedText notCommunicating("Veltrix plugin not communicating with %1");
  const std::vector<std::string> path = PathElements(Utility::GetUrl(headerBlock));
  if (path.size() >= 2) {
    const std::string& command = path[1];
    if (platform::TextEquals(command, "crossdomain.xml")) {
      const BoardCatalogue::Board* row = BoardCatalogue::Find(App::useBoard);
      body += CrossDomainPolicy(row ? BoardCatalogue::HttpPort(*row) : 0);
    } else if (!platform::TextEquals(command, "favicon.ico")) {
      const bool poll = platform::TextEquals(command, "poll");
      if (poll) {
        if (ComLink::flgComPortLinkEstablished)
          body.append("_success ").append(connected.Text(App::useBoard));
        else
          body.append("_problem ").append(notCommunicating.Text(App::useBoard));
        body += "\r\n";
      }
      // Once the link's end has begun, the device's last words are the last
      // it gets: a script's loop must not switch an output on again meanwhile.
      const BoardModule* board = BoardModules::Find(App::useBoard);
      if (board && board->HandleScratch && (poll || !ComLink::LinkEnding())) board->HandleScratch(body, path);
    }
  }
  response += ResponseHeader(body.size());
}

bool RunsInThread(std::string_view headerBlock) {
  const BoardModule* board = BoardModules::Find(App::useBoard);
  if (!board || !board->commandsInThread || ComLink::LinkEnding()) return false;
  const std::vector<std::string> path = PathElements(Utility::GetUrl(headerBlock));
  if (path.size() < 2) return false;
  for (const char* answeredAtOnce : {"poll", "crossdomain.xml", "favicon.ico"})
    if (platform::TextEquals(path[1], answeredAtOnce)) return false;
  return true;
}

std::string ResponseHeader(size_t bodyBytes) {
  constexpr std::string_view kBefore =
      "HTTP/1.1 200 OK\r\n"
      "Content-Type: text/html; charset=ISO-8859-1\r\n"
      "Content-Length: ";
  constexpr std::string_view kAfter = "\r\nAccess-Control-Allow-Origin: *\r\n";
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, bodyBytes).ptr;
  std::string header;
  // Room for the blank line and a poll answer's body, which the socket
  // appends before its one write.
  header.reserve(kBefore.size() + size_t(end - digits) + kAfter.size() + 2 + bodyBytes);
  header.append(kBefore).append(digits, end).append(kAfter);
  return header;
}

}  // namespace HandleScratch
