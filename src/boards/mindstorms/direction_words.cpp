/*
 * Turns a block's English word into a direction code by trying the known words in turn; an unknown
 * word falls through to 0.
 */
#include "boards/mindstorms/direction_words.h"

#include "platform/text.h"

namespace Mindstorms {
namespace {

bool Is(std::string_view text, const char* word) { return platform::TextEquals(text, word); }

}  // namespace

int32_t MotorDirection(std::string_view word, int32_t current) {
  if (Is(word, "this way")) return 1;
  if (Is(word, "that way") || Is(word, "backwards")) return -1;
  // A current code of 0 or 1 gives -1, and -1 gives 1.
  if (Is(word, "reverse") || Is(word, "other way")) return current < 0 ? 1 : -1;
  return 0;
}

int32_t MoveDirection(std::string_view word) {
  if (Is(word, "this way")) return 1;
  if (Is(word, "that way")) return -1;
  if (Is(word, "forwards")) return 2;
  return 0;
}

}  // namespace Mindstorms
