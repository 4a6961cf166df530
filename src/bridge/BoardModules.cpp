/*
 * Keeps the installed board rows in a table that runs parallel to the catalogue. Install and Find
 * both turn a name into a slot through SlotOf, so they agree on which names exist, and an empty
 * slot means that the board installed nothing.
 */
#include "bridge/BoardModules.h"

#include <optional>
#include <vector>

#include "core/BoardCatalogue.h"

namespace BoardModules {
namespace {

// One slot per catalogue row, so a row found once keeps its address even
// when another board installs later.
std::vector<std::optional<BoardModule>>& Rows() {
  static std::vector<std::optional<BoardModule>> rows(BoardCatalogue::All().size());
  return rows;
}

std::optional<size_t> SlotOf(const std::string& name) {
  const BoardCatalogue::Board* board = BoardCatalogue::Find(name);
  if (!board) return std::nullopt;
  // The found row lies in the array that All() returns, so its distance from the start is the
  // index: the third board gives 2.
  return size_t(board - BoardCatalogue::All().data());
}

}  // namespace

BoardModule Row(std::function<void()> ComPort_Start, std::function<void()> ComPort_Stop,
                std::function<void()> PollTimer_Ticked, std::function<void(const std::string&)> ComPort_DataReceived,
                std::function<void(std::string&, const std::vector<std::string>&)> HandleScratch) {
  // The operations not set here stay empty, so a caller must test them before calling.
  BoardModule m;
  m.ComPort_Start = std::move(ComPort_Start);
  m.ComPort_Stop = std::move(ComPort_Stop);
  m.PollTimer_Ticked = std::move(PollTimer_Ticked);
  m.ComPort_DataReceived = std::move(ComPort_DataReceived);
  m.HandleScratch = std::move(HandleScratch);
  return m;
}

bool Install(const std::string& boardName, BoardModule m) {
  auto slot = SlotOf(boardName);
  if (!slot) return false;
  // Replacing a row assigns into the same slot, so a pointer from an earlier Find then shows the
  // new operations.
  Rows()[*slot] = std::move(m);
  return true;
}

const BoardModule* Find(const std::string& useBoard) {
  auto slot = SlotOf(useBoard);
  if (!slot || !Rows()[*slot]) return nullptr;
  return &*Rows()[*slot];
}

void ForEach(const std::function<void(const BoardModule&)>& f) {
  for (const auto& row : Rows())
    if (row) f(*row);
}

void RemoveAll() {
  for (auto& row : Rows()) row.reset();
}

}  // namespace BoardModules
