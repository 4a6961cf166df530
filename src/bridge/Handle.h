#pragma once

#include <string>

class ClientHandler;

namespace Handle {

// The framing's one entry into request handling: forwards to HandleScratch.
void Handle(ClientHandler* client, const std::string& headerBlock, std::string& response, std::string& body);

}  // namespace Handle
