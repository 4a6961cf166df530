#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

// Bytes that are used up from the front (sent, read) while more come at the
// back. What is used stays in front until it is both this much and half of
// the whole, so dropping it costs linear time over a long run of bytes and a
// queue that never quite empties does not keep everything it ever held.
class ByteQueue {
 public:
  static constexpr size_t kCompactAfter = 64 * 1024;

  // Valid until the next Append or Consume.
  std::string_view Pending() const { return std::string_view(bytes_).substr(head_); }
  size_t Size() const { return bytes_.size() - head_; }
  bool Empty() const { return head_ == bytes_.size(); }
  void Append(std::string_view more) { bytes_.append(more); }
  // Drops up to n bytes from the front.
  void Consume(size_t n) {
    head_ += std::min(n, Size());
    if (Empty()) {
      Clear();
    } else if (head_ >= kCompactAfter && head_ * 2 >= bytes_.size()) {
      bytes_.erase(0, head_);
      head_ = 0;
    }
  }
  void Clear() {
    bytes_.clear();
    head_ = 0;
  }
  // What the string holds, used bytes included: for tests of the compaction.
  size_t Held() const { return bytes_.size(); }

 private:
  std::string bytes_;
  size_t head_ = 0;
};

}  // namespace platform
