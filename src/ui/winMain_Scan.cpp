// The hardware scan and the BLED112 link.
#include <QComboBox>

#include "config.h"
#include "core/Foreign.h"
#include "ui/HardwareScan.h"
#include "ui/winMain.h"

// A board without a scan row makes the link do nothing. Success is judged from the command's
// output text, and on failure the port box keeps its content.
void winMain::lnkOpenDeviceManager_Action() {
  const HardwareScan::Row* row = HardwareScan::Find(popBoard->currentText().toStdString());
  if (!row) return;
  const std::string listing = HardwareScan::RunCommand(row->command).output;
  if (HardwareScan::Failed(listing, *row)) {
    Foreign::Say(Foreign::Foreign(row->failureMessage), 64, Foreign::Foreign(row->failureTitle));
    return;
  }
  Foreign::Say(Foreign::Foreign(row->successMessage, {Foreign::vbCrLf + Foreign::vbCrLf + listing}), 64,
               Foreign::Foreign(row->successTitle));
  // Only after the user has closed the listing.
  RefreshMacPorts(listing, row->portPrefix);
}

void winMain::RefreshMacPorts(const std::string& listing, const std::string& prefix) {
  const std::string path = HardwareScan::FirstDevicePath(listing, prefix);
  // An empty path means no device was found, and what the user typed stays. Otherwise only the
  // edit field changes; no row is added to the list.
  if (!path.empty()) cboComPort->setEditText(QString::fromStdString(path));
}

bool winMain::CharIsAlphaNumeric(const std::string& c, const std::string& extra) {
  return HardwareScan::IsDeviceNameCharacter(c, extra);
}

void winMain::lnkBLED112_Action() { OpenPage(config::kBled112Address); }
