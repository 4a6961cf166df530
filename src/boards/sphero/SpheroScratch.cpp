// The Sphero's answer to the editor: its poll lines, and "reset_all"; the
// other commands are the ones that all three robots share.
#include "boards/sphero/Sphero.h"
#include "boards/sphero/SpheroCommands.h"
#include "boards/sphero/SpheroSenders.h"
#include "bridge/path_element.h"
#include "bridge/ComLink.h"
#include "platform/text.h"

namespace Sphero {

void HandleScratch(std::string& reply, const std::vector<std::string>& path) {
  const std::string& command = HandleScratch::PathElement(path, 1);
  if (platform::TextEquals(command, "poll")) {
    reply += SpheroCommands::PollLines(ComLink::flgComPortLinkEstablished, "Sphero Connected",
                                       "Veltrix plugin not communicating with Sphero");
    return;
  }
  if (platform::TextEquals(command, "reset_all")) {
    Senders().SendHeadingAndSpeed(0, 0);
    Senders().SendRgb(0, 0, 0);
    Senders().SendTailLedOff();
    return;
  }
  SpheroCommands::Handle(Senders(), path);
}

}  // namespace Sphero
