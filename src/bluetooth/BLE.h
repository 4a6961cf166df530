#pragma once
// The link to the BLED112 dongle over the shared serial port: command frames
// out, response and event frames in, and the state the facade (Chrome.h)
// works on. One dongle, one port, at most one connection in use.
//
// Received bytes go to BLED112_DataReceived in the order the port delivers
// them, also when a handler or callback pumps the loop and more bytes arrive
// meanwhile: every handler gets its frame as its own copy.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bluetooth/Chrome.h"
#include "bluetooth/bgapi_frame.h"

namespace BLE {

// --- Link state (read by the facade and the tests) ---
inline bool flgConnected = false;  // the current connection is up
inline uint8_t CurrentConnection = 0;  // BGAPI connection handle used in commands
// UUID text of every attribute find-information reported, by handle.
inline std::map<uint16_t, std::string> listDescriptors;
// UUID text of each characteristic, by its value handle (from read-by-type).
inline std::map<uint16_t, std::string> listCharacteristics;
// Read-by-type results fill listCharacteristics only while this is set.
inline bool discoveringCharacteristics = false;
// The MAC texts the current scan listed, in the order they were accepted.
inline std::vector<std::string> listDeviceMacAddress;

// The board's callbacks (Chrome::AddDelegates).
inline Chrome::onDeviceAdded onDeviceAddedBLE;
inline Chrome::onDeviceDisconnected onDeviceDisconnectedBLE;
inline Chrome::onCharacteristicValueChanged onCharacteristicValueChangedBLE;

// Time limits of the dongle waits, each wait its own.
constexpr int kScanCommandBudgetMs = 4000;
constexpr int kStopScanBudgetMs = 1000;
constexpr int kConnectBudgetMs = 5000;
constexpr int kDisconnectBudgetMs = 1000;
constexpr int kDiscoveryBudgetMs = 5000;
constexpr int kWriteBudgetMs = 1000;

// --- Receiving ---
// The bytes the dongle's port delivered, in order.
void BLED112_DataReceived(std::string_view bytes);
// Back to idle, dropping a frame begun and bytes not yet taken; a board calls
// it when it starts its link, before the port opens. Waits still registered
// from an earlier link take no answer from then on.
void rxFifo_Clear();

// --- Sending ---
// Writes one command frame to the dongle's port in one write (nothing
// while the link is not open).
void BLED112_Write(const std::string& frame);

// Writes a command frame and waits (pumping the loop) for the response to
// that command: same class and id, not just any response. The response, or
// nothing when none came in time; the wait ends early when the port closes.
std::optional<bgapi::Frame> Request(const std::string& frame, int budgetMs);
// Request, true when the response came with result 0.
bool Command(const std::string& frame, int budgetMs);

// Writes a command that starts an attribute-client procedure and waits for
// its response and then its completion. True when both came in time and
// neither reported an error; a lost connection ends the wait. Only a
// completion that comes after the response, on the command's connection and
// (for a write, given its attribute) naming that attribute, is this one's.
bool Procedure(const std::string& frame, int budgetMs, std::optional<uint16_t> attribute = std::nullopt);

// True while a wait of the current link still waits for its answer (a
// response, or the completion of a procedure the dongle took) and its time
// has not run out: until that wait gives up, the dongle may still be busy
// with its command.
bool Waiting();

// Pumps the loop until done() or the budget ends or the link closes (or a
// new one starts); done().
bool WaitFor(const std::function<bool()>& done, int budgetMs);

// Restarts the dongle: a BLE link is dropped first, the port opened for the
// reset frame and closed again. Nothing happens while a board that is not
// reached through the dongle is chosen or holds the port.
void BLED112_Reset();

// The scan's handler of a scan-response event (BLE_Scan.cpp).
void ble_evt_gap_scan_response_06_00(const bgapi::Frame& f);

}  // namespace BLE
