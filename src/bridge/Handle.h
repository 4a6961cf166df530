#pragma once

#include <string>
#include <string_view>

class ClientHandler;

namespace Handle {

// The framing's one entry into request handling: forwards to HandleScratch.
void Handle(ClientHandler* client, std::string_view headerBlock, std::string& response, std::string& body);

}  // namespace Handle
