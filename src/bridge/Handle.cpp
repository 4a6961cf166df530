/*
 * Passes requests on to HandleScratch; the connection asks RunsInThread before it calls Handle.
 */
#include "bridge/Handle.h"

#include "bridge/HandleScratch.h"

namespace Handle {

// response comes back without its closing blank line; ClientHandler::Answer adds it.
void Handle(ClientHandler* client, std::string_view headerBlock, std::string& response, std::string& body) {
  HandleScratch::HandleScratch(client, headerBlock, response, body);
}

bool RunsInThread(std::string_view headerBlock) { return HandleScratch::RunsInThread(headerBlock); }

}  // namespace Handle
