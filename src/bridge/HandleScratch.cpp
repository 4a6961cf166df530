/*
 * Answers one editor request by splitting its URL and choosing on the second path element. The
 * body is built first, partly here and partly by the chosen board, and the header is made last
 * because it states the body's length.
 */
#include "bridge/HandleScratch.h"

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
  size_t from = 0;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', from)) {
    elements.push_back(path.substr(from, slash - from));
    from = slash + 1;
  }
  // The rest after the last slash is always added, even when empty, so the result has at least one
  // element: "/a/" gives "", "a", "".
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

void HandleScratch(ClientHandler*, const std::string& headerBlock, std::string& response, std::string& body) {
  const std::vector<std::string> path = PathElements(Utility::GetUrl(headerBlock));
  const BoardModule* board = BoardModules::Find(App::useBoard);
  // A URL without a slash has one element and no command; it still gets a header, with nothing
  // added to the body.
  if (path.size() >= 2) {
    const std::string& command = path[1];
    if (platform::TextEquals(command, "crossdomain.xml")) {
      const BoardCatalogue::Board* row = BoardCatalogue::Find(App::useBoard);
      // A board name that the catalogue does not hold gives port 0 in the policy.
      body += CrossDomainPolicy(row ? BoardCatalogue::HttpPort(*row) : 0);
    } else if (!platform::TextEquals(command, "favicon.ico")) {
      // A poll does not end here: the board is called below with this line already in the body and
      // can add its own.
      if (platform::TextEquals(command, "poll")) {
        body += ComLink::flgComPortLinkEstablished
                    ? "_success " + Foreign::Foreign("%1 is connected", {App::useBoard})
                    : "_problem " + Foreign::Foreign("Veltrix plugin not communicating with %1", {App::useBoard});
        body += "\r\n";
      }
      if (board && board->HandleScratch) board->HandleScratch(body, path);
    }
  }
  // Has to follow everything that adds to the body, or Content-Length would be too small.
  response += ResponseHeader(body.size());
}

// Stops short of the blank line that ends an HTTP header, so the caller must add it before the
// body.
std::string ResponseHeader(size_t bodyBytes) {
  return "HTTP/1.1 200 OK\r\n"
         "Content-Type: text/html; charset=ISO-8859-1\r\n"
         "Content-Length: " +
         std::to_string(bodyBytes) +
         "\r\n"
         "Access-Control-Allow-Origin: *\r\n";
}

}  // namespace HandleScratch
