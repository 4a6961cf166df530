#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The board-independent link layer between the main window and the board
// modules: it passes connect, disconnect, received serial text and poll ticks to
// the board named by App::useBoard (rows of BoardModules), holds the two link
// flags, shows the link state on the lamp and status field that Utility::Init
// bound, and converts baud rates for the shared serial port.
//
// It includes no window header: what it needs of the window goes through
// BoardHost.
namespace ComLink {

// The shared serial port Utility::sp is open for the current link; the boards
// set and clear it, ComLink never does.
inline bool flgComPortOpen = false;
// The chosen device answers; the boards set and clear it, the poll status line reads it.
inline bool flgComPortLinkEstablished = false;

// The status last shown (English template with "%1", "%2" ...) and its
// arguments; the language chooser hands them back with force after a
// language change.
inline std::string useComPortStatus = "\"Com port link not opened\"";
inline std::vector<std::string> useComPortStatusArgs;

// The lamp's colour name ("Red", "Yellow", "Green"; "" before the first) and
// the status text as shown, kept here so that nobody reads widgets back.
const std::string& LampColour();
const std::string& StatusText();

// Dispatchers on App::useBoard; a name without an installed row does nothing.
void ComPort_Start();
// Ends the link through the chosen board's ComPort_Stop. Users end a link in
// more than one way, and a second way often comes inside the first one's
// waits (Disconnect pressed again, the window's close, a termination
// signal): such a call leaves the job to the end under way and returns false
// at once, so that the device gets its last words once, before the link goes.
bool ComPort_Stop();
// True from the moment ComPort_Stop begins until the board's ComPort_Stop has
// returned: no block of the editor reaches the board meanwhile.
bool LinkEnding();
// Runs then once the end under way is done, or at once when none is.
void AfterLinkEnd(std::function<void()> then);
void ComPort_DataReceived(const std::string& text);  // empty text reaches no board
void PollTimer_Ticked();

// The serial speed setting (0..15) of a baud rate; another rate shows
// "Invalid baud rate %1" and gives 0, the setting of 300 baud.
int32_t GetBaudRateConstant(int32_t rate);

// "Red", "Yellow" or "Green" (ignoring case) colours the lamp; any other name
// leaves its colour; the lamp is redrawn either way. Nothing before a lamp is bound.
void SetCommsLinkLed(const std::string& colour);

// Shows Foreign(status, argument) in the status field and as the lamp's tool tip,
// unless status and argument equal (ignoring case) the pair last shown and
// force is false. An empty argument passes no argument to the translation.
void SetCommsLinkStatus(const std::string& status, const std::string& argument, bool force);
// The same with several arguments, each filling its own placeholder, so that
// a translation can place them (the address after a board's name).
void SetCommsLinkStatusArgs(const std::string& status, const std::vector<std::string>& arguments, bool force);

// Shown in place of the board's own "cannot open" text when the port is there
// but the user may not open it.
inline constexpr const char* kPortDeniedMessage =
    "Port %1 is there, but you may not open it. For a serial port, join the dialout group "
    "(sudo adduser $USER dialout) and log in again; for the BLED112 dongle, install Veltrix's udev rules "
    "(the Veltrix package brings them) and plug the dongle in again.";

// The device answers: flgComPortLinkEstablished, the status "Link
// established with %1" for App::useBoard and the green lamp.
void ShowLinkEstablished();

// The serial-open sequence that every serial board repeats in its
// ComPort_Start, after it checked flgComPortOpen and reset its own state.
struct SerialOpenHabits {
  int32_t baudRate = 38400;
  bool flushAfterPrefixedName = false;  // flush after binding a name that got the prefix
  bool discardAfterOpen = false;  // read and drop what the port holds once open
  std::string cannotOpenMessage = "Cannot open port %1 (%2,N,8,1)";
  std::string unableToOpenStatus = "Unable to open port to %1";
};

// Binds the port remembered for the chosen board (App::useComPort at the board
// list's row; a name without "/" gets App::useMacPortNamePrefix), sets the speed
// with CTS, XON and DTR off, and opens it; sets flgComPortOpen on success.
// The BLE dongle reset uses this part alone.
bool SerialPort_Open(const SerialOpenHabits& habits);

// SerialPort_Open, then on failure the message box, the status
// unableToOpenStatus and BoardHost::ResetControls; on success the status
// "Attempting to communicate with %1" and the lamp "Yellow". True when open.
bool ComPort_OpenShared(const SerialOpenHabits& habits);

}  // namespace ComLink
