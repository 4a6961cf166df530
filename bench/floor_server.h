// The floor of the side-by-side benchmark: a minimal epoll server that sends
// the same answer bytes for every request, in a process of its own.
#pragma once

#include <string>

namespace bench {

// Listens on 127.0.0.1 (port set to the port taken) and forks the server;
// returns its process id, or -1.
int StartFloorServer(const std::string& answer, int& port);

}  // namespace bench
