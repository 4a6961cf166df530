#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClientHandler;

// Turns the header block of one request into the answer: the cross-domain
// policy, the empty icon and the poll status line are answered here, every other
// request (poll included) goes to the HandleScratch of the board named by
// App::useBoard. The response always gets the four-line status-200 header.
namespace HandleScratch {

// client is passed on by the framing and not used.
void HandleScratch(ClientHandler* client, std::string_view headerBlock, std::string& response, std::string& body);

// The request is a command for a board whose commands wait for its device
// (BoardModule::commandsInThread): the connection hands it to a cooperative
// thread of its own. Never while the link's end is under way, when no command
// reaches the board.
bool RunsInThread(std::string_view headerBlock);

// The path split at every "/"; "" gives one empty element, "/poll" {"", "poll"}.
std::vector<std::string> PathElements(const std::string& path);

// The policy that lets the editor's page talk to port: 98 bytes for a
// five-digit port, ending in one 0 byte.
std::string CrossDomainPolicy(int32_t port);

// The four header lines, each ending in CR LF, for a body of bodyBytes bytes
// (with room reserved for the blank line and the body after them).
std::string ResponseHeader(size_t bodyBytes);

}  // namespace HandleScratch
