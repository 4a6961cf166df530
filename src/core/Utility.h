#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QComboBox;
class QLineEdit;
class QWidget;

namespace platform {
class SerialPort;
class ServerSocket;
class Timer;
}  // namespace platform

// The main window's shared objects, bound once when it opens, and the
// program's small text and list helpers.
namespace Utility {

// --- Bound by Init (null until the main window opened) ---
inline QComboBox* popComPort = nullptr;  // the visible port control
inline QComboBox* popBoard = nullptr;  // the board list; currentIndex() is the ListIndex
// The link lamp (an oval). Its fill colour is the widget's palette colour
// QPalette::Window: the link layer sets it, the lamp paints with it.
inline QWidget* ledCommsLinkStatus = nullptr;
inline QLineEdit* txtLedStatus = nullptr;  // the status field
inline platform::SerialPort* sp = nullptr;  // the one serial port
inline platform::Timer* tmr = nullptr;  // the one poll timer

inline bool flgServerRunning = false;  // the HTTP server listens
inline bool flgClosing = false;  // the main window is closing

// The link layer's two status setters, handed to Init by the main window
// (core does not link the bridge): pass {ComLink::SetCommsLinkStatus, ComLink::SetCommsLinkLed}.
struct LinkStatusSetters {
  std::function<void(const std::string& status, const std::string& argument, bool force)> SetCommsLinkStatus;
  std::function<void(const std::string& colour)> SetCommsLinkLed;
};

// Called once by winMain::Event_Open:
//   Utility::Init(this, cboComPort, popBoard, ledCommsLinkStatus, txtLedStatus,
//                 Socket, ComPort, PollTimer,
//                 {ComLink::SetCommsLinkStatus, ComLink::SetCommsLinkLed});
// Binds the controls, sets the window title "Veltrix(Mac) - <description> (<port>)",
// fills the port control and the board list, then selects the saved board (or
// row 0) and shows "Not connected to %1" with a red lamp.
// The board list is refilled with its signals blocked, so popBoard_Change sees
// none of the fill (no loading flag needed); then exactly one
// currentIndexChanged(int) is raised for the selected board, also when that
// row was already current. The socket is only read (its port, for the title).
void Init(QWidget* window, QComboBox* portControl, QComboBox* boardPopup, QWidget* lamp, QLineEdit* statusField,
          const platform::ServerSocket* serverSocket, platform::SerialPort* serialPort, platform::Timer* pollTimer,
          const LinkStatusSetters& linkStatus);
// Refills the port control from App::useComPortList and the board's remembered port.
void Init_ComPort(QComboBox* portControl);
// Selects the row equal (ignoring case) to the trimmed text, or adds it as the
// last row and selects it; an empty text does nothing. Raises the change signal.
void Init_PopupMenuAdd(QComboBox* popup, const std::string& text);
void Init_CboMenuAdd(QComboBox* popup, const std::string& text);
// Forgets the known port list.
void ComPort_Refresh();

// --- Text helpers ---
// White space removed at both ends (blank, tab, CR, LF, VT, FF).
std::string Trim(std::string_view text);
// The request line of a header block, trimmed; empty without a CR LF.
std::string GetCommand(std::string_view request);
// Token n (from 0) of the request line split at every blank.
std::string GetCommand_Part(std::string_view request, int32_t n);
// The trimmed value of header `name` (a line after the first); "" when absent.
std::string GetHeader(const std::string& request, const std::string& name);
// The request path, percent-decoded.
std::string GetUrl(std::string_view request);
// "+" becomes a blank, "%XY" the byte 0xXY; a "%" without two hex digits stays.
std::string UrlDecode(std::string_view text);
// The text between double quotes; an empty text gives one double quote.
std::string DOUBLE_QUOTE(const std::string& text);
// "Disk:Users:me:x.sb2" -> "/Users/me/x.sb2"; a path starting with "/" stays.
std::string MacStrip(const std::string& path);
// Decimal text of n with leading zeros up to width characters.
std::string FNnum(int32_t n, int32_t width);
// Every occurrence of find with exactly its letter case replaced, left to right.
std::string ReplaceAllExactCase(const std::string& text, const std::string& find, const std::string& replacement);

// --- Delimited lists ("a|b|c") ---
void List_Add(std::string& list, const std::string& item, const std::string& delimiter);
// Takes the first item off the list (the whole list when it has no delimiter).
std::string List_GetFirst(std::string& list, const std::string& delimiter);
// True when a trimmed item equals the item, ignoring case.
bool List_Contains(const std::string& list, const std::string& item, const std::string& delimiter);
// Items sorted ignoring case, empty items kept.
std::string List_Sort(const std::string& list, const std::string& delimiter);

}  // namespace Utility
