#pragma once
// The small BLE client that the BLE boards program against, over the BLED112
// dongle on the shared serial port: scan with the device chooser, connect,
// discover the GATT database, look handles up by UUID, switch notifications
// on and write values; new devices, lost links and incoming values arrive
// through the three callbacks of AddDelegates.
//
// Every operation runs on the main thread and blocks its caller: it sends its
// command and pumps the event loop until the dongle answers or the wait's own
// time limit passes. Serial data, poll ticks, Scratch requests and therefore
// the callbacks run inside these waits: look again at what you rely on after
// each call. Failures show as false, -1 or an empty text, never as an
// exception.
//
// Texts: a MAC text is six upper-case hex pairs joined by ":", most
// significant first ("AA:BB:CC:DD:EE:FF"); a UUID text is four hex digits for
// a 16-bit UUID ("2902") or 8-4-4-4-12 digits for a 128-bit one. Lookups
// ignore letter case, so lower-case literals do.
//
// Byte arrays (values, advertising data) are std::string, one char per byte.
#include <cstdint>
#include <functional>
#include <string>

#include "bluetooth/bgapi_events.h"

namespace Chrome {

// Called for each device seen during a scan that the current scan has not
// listed yet. The report is the board's own copy. Result: "" when the device
// is not one of the board's (it is offered again with its next report), "?"
// to list it without a name, any other text to list it with that name.
using onDeviceAdded = std::function<std::string(const bgapi::ScanResponse& report)>;
// Called when the link to the device is lost (or ended by Disconnect), after
// IsConnected() became false.
using onDeviceDisconnected = std::function<void(int32_t connection, int32_t reason)>;
// Called for each value the device notifies or a read returns; the handle is
// the plain attribute handle, not the encoded one.
using onCharacteristicValueChanged = std::function<void(int32_t connection, int32_t handle, const std::string& value)>;

// Stores the board's three callbacks, replacing the ones stored before; an
// empty function is simply not called.
void AddDelegates(onDeviceAdded added, onDeviceDisconnected disconnected, onCharacteristicValueChanged changed);

// Puts the dongle into discovery, shows the device chooser (filled with the
// devices the onDeviceAdded callback accepts, as they arrive) and returns the
// MAC text the user chose, or "" after Cancel or when the dongle does not
// start scanning.
std::string ScanForDevice();

// Connects to the device; addressType 0 is public, 1 random. True once the
// link stands. A connect that fails is cancelled, so no half-open connection
// stays behind.
bool Connect(const std::string& macText, int32_t addressType);

// Ends the connection and waits up to a second for the dongle to confirm;
// afterwards IsConnected() is false. A connect still trying to reach the
// device (Disconnect pressed meanwhile) is ended first.
void Disconnect();

bool IsConnected();

// Waits, with the loop running, until the dongle operation running further
// down the stack has its answer (Disconnect or the window's close may come
// inside a pass's write, and the device takes one write at a time), or until
// that operation's own wait would give up (a write's response and completion
// both), or until the link is gone.
void WaitForRunningOperation();

// Fill the two tables the lookups read: the characteristics (by value handle)
// and every attribute's type (by handle). True when the procedure completed
// without error in time.
bool DiscoverCharacteristics();
bool DiscoverDescriptors();

// Encoded attribute handle: attribute handle + 100 x connection; -1 for none.
// The value attribute of a characteristic, or the last attribute of a type
// ("2902"), searched from the highest handle down. -1 when absent.
int32_t GetDescriptor(const std::string& uuid);
// The descriptor of the given type that belongs to the characteristic (its
// value handle when descriptorUuid is empty); -1 when absent.
int32_t GetHandleFromCharacteristicUuid(const std::string& characteristicUuid, const std::string& descriptorUuid);

// Writes 01 00 to the characteristic's client configuration descriptor and
// waits for the device's answer. False when the characteristic or its
// descriptor was not discovered, or the write failed.
bool StartCharacteristicNotifications(const std::string& characteristicUuid);

// Write with response: true when the device confirmed the write.
bool WriteDescriptorValue(int32_t encodedHandle, const std::string& data);
// Write without response: true when the dongle took the write.
// A handle of -1 (not discovered) is not written: false.
bool Write(int32_t encodedHandle, const std::string& data);

}  // namespace Chrome
