#pragma once
// A BLED112 dongle on a pseudo-terminal, speaking BGAPI as the dongle does.
// It decodes the command frames the program writes with its own reader
// (written from the BGAPI layout), answers each with its response and plays
// the events of a scan, a connection, GATT discovery, writes, notifications
// and disconnection for the peripherals in its range (sim::BlePeripheral).
//
// Faults a test can play: refuse a command with a non-zero result, stay
// silent on a command (or on all of them: PtyDevice::Mode::Silent), fail a
// procedure, complete a write late, drop the link (at once or as a command
// arrives), unplug (hangUp), and hand frames over cut in pieces or several
// in one write.
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/ble_peripheral.h"
#include "sim/pty_device.h"

namespace sim {

// BGAPI errors the dongle gives.
constexpr uint16_t kBgWrongState = 0x0181;  // e.g. end procedure when none runs
constexpr uint16_t kBgNotConnected = 0x0186;
constexpr uint16_t kBgTimeout = 0x0185;
// Disconnection reasons.
constexpr uint16_t kLinkSupervisionTimeout = 0x0208;
constexpr uint16_t kTerminatedByLocalHost = 0x0216;
constexpr uint16_t kConnectionFailedToBeEstablished = 0x023E;

class Bled112Sim : public PtyDevice {
 public:
  // A command by class and id, as BGAPI numbers them (6/3 is gap_connect_direct).
  using CommandId = std::pair<uint8_t, uint8_t>;

  struct Command {
    uint8_t cls = 0, id = 0;
    std::string payload;
    bool Is(uint8_t c, uint8_t i) const { return cls == c && id == i; }
  };

  Bled112Sim();
  ~Bled112Sim() override;

  // Puts a peripheral in range; it must outlive the simulator or be removed.
  void Add(BlePeripheral& p);
  void Remove(BlePeripheral& p);

  // --- Faults ---
  // Answer these commands with this result instead of theirs.
  std::map<CommandId, uint16_t> refuse;
  // Give these commands no response at all.
  std::set<CommandId> silentOn;
  // End these attribute-client procedures (4/2, 4/3, 4/5) with this result.
  std::map<CommandId, uint16_t> failProcedure;
  // Frames go out in pieces of these sizes (used in turn), a few ms apart.
  std::vector<size_t> pieces;
  // All frames answering one command go out in one write.
  bool joinFrames = false;
  // The device goes away as these commands arrive: the dongle answers the
  // command, then reports the link lost with this reason instead of going
  // on (a connect that is never established, a discovery cut short).
  std::map<CommandId, uint16_t> dropLinkOn;
  // The same for writes to these attribute handles.
  std::map<uint16_t, uint16_t> dropLinkOnWriteTo;
  // Writes with response to these attribute handles complete only after
  // this many ms (from the write's arrival): past the program's wait, a late
  // answer.
  std::map<uint16_t, int> completeWritesAfterMs;
  // What answers these commands at once (the response and the events that
  // follow it, a disconnect's event too) goes out only after this many ms: a
  // dongle busy with its radio, a device at the edge of its range.
  std::map<CommandId, int> answerAfterMs;
  // Writes with response to these attribute handles end with this ATT error.
  std::map<uint16_t, uint16_t> refuseWritesTo;
  // One way the writes to an attribute go wrong, for tables of cases; it
  // replaces the faults on writes set before.
  enum class WriteFault { kRefused, kNotAnswered, kDeviceGone };
  void FaultWritesTo(uint16_t attribute, WriteFault fault);
  // Runs as each command arrives, before it is answered: a test unplugs the
  // dongle or presses a button at that moment.
  std::function<void(const Command&)> onCommand;

  // The connection handle the next connect gets.
  uint8_t nextConnection = 0;
  // How often the peripherals advertise while scanning.
  int advertiseEveryMs = 50;

  // A crowd passing by, for thousands of devices without a peripheral each:
  // while the dongle scans, each round the next arrivePerRound of count
  // members come into range, and each member is reported once in each of
  // roundsInRange rounds (every one of its advertisements), then it is gone.
  // Member i has an address of its own, CrowdMac(i); all advertise alike.
  struct Crowd {
    int count = 0;
    int arrivePerRound = 0;
    int roundsInRange = 2;
    std::vector<std::string> advertisements;
  };
  Crowd crowd;
  static std::string CrowdMac(int member);
  int crowdArrived() const { return crowdArrived_; }  // members that came into range so far
  int crowdReports() const { return crowdReports_; }  // scan reports of members sent so far
  bool crowdPassed() const;  // the last member has gone out of range

  // The link to the connected peripheral drops, as when it goes out of range.
  void DropLink(uint16_t reason = kLinkSupervisionTimeout);
  // Sends bytes as they are: garbage, or a frame a test wrote by hand.
  void SendRaw(const std::string& bytes);

  // --- What happened ---
  const std::vector<Command>& commands() const { return commands_; }
  int CountOf(uint8_t cls, uint8_t id) const;
  bool scanning() const { return scanning_; }
  bool connecting() const { return connecting_; }  // a connect still tries to reach its device
  BlePeripheral* connected() const { return connected_; }
  uint8_t connection() const { return connection_; }
  int resets() const { return resets_; }

  // Called by BlePeripheral::Notify.
  bool SendNotification(BlePeripheral& p, uint16_t handle, const std::string& value);

 protected:
  void onBytes(const std::string& bytes) override;

 private:
  void Take(const Command& c);
  void Respond(const Command& c, const std::string& payload);
  void Event(uint8_t cls, uint8_t id, const std::string& payload);
  void Flush();
  void SendOut(const std::string& bytes);
  void DrainPieces();
  void AdvertiseRound();
  void AdvertiseCrowd();
  void Disconnected(uint16_t reason);
  void CompleteProcedure(const Command& c, uint16_t result, uint16_t handle);
  void AnswerThenDrop(const Command& c, uint16_t reason);
  // Answers a command on a connection: "not connected" unless it names the
  // one that stands. True when the command goes on.
  bool RespondOnConnection(const Command& c, uint8_t handle);
  BlePeripheral* PeripheralAt(const std::string& address) const;
  void StopScanning();

  // Commands and procedures.
  void Reset();
  void Disconnect(const Command& c);
  void ReadByType(const Command& c);
  void FindInformation(const Command& c);
  void AttributeWrite(const Command& c, bool withResponse);
  void Discover(const Command& c);
  void ConnectDirect(const Command& c);
  void EndProcedure(const Command& c);

  std::string rx_;  // bytes of a command not yet whole
  std::vector<Command> commands_;
  std::vector<BlePeripheral*> peripherals_;
  std::vector<std::string> batch_;  // frames of the answer being built
  std::string outQueue_;  // what waits to go out in pieces
  size_t nextPiece_ = 0;
  QTimer pieceTimer_;
  QTimer advertiseTimer_;
  bool scanning_ = false;
  bool connecting_ = false;  // a connect waits for its peripheral
  BlePeripheral* connected_ = nullptr;
  uint8_t connection_ = 0;
  int resets_ = 0;
  int crowdRounds_ = 0;
  int crowdArrived_ = 0;
  int crowdReports_ = 0;
};

}  // namespace sim
