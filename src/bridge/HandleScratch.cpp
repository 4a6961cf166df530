#include "bridge/HandleScratch.h"

#include <string_view>

namespace HandleScratch {

std::vector<std::string> PathElements(const std::string& path) {
  std::vector<std::string> elements;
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

std::string ResponseHeader(size_t bodyBytes) {
  return "HTTP/1.1 200 OK\r\n"
         "Content-Type: text/html; charset=ISO-8859-1\r\n"
         "Content-Length: " +
         std::to_string(bodyBytes) +
         "\r\n"
         "Access-Control-Allow-Origin: *\r\n";
}

}  // namespace HandleScratch
