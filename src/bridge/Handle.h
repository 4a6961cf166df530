#pragma once

#include <string>
#include <string_view>

class ClientHandler;

namespace Handle {

// The framing's one entry into request handling: forwards to HandleScratch.
void Handle(ClientHandler* client, std::string_view headerBlock, std::string& response, std::string& body);
// The request waits for the board's device: the connection hands it to a
// cooperative thread and answers it when Handle has returned there.
bool RunsInThread(std::string_view headerBlock);

}  // namespace Handle
