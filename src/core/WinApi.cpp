#include "core/WinApi.h"

#include <QLockFile>
#include <QString>
#include <memory>

#include "core/Kestrom.h"
#include "platform/folders.h"

namespace WinApi {
namespace {

std::unique_ptr<QLockFile> lock;

}  // namespace

bool OpenMutex() {
  if (lock) return true;
  const std::filesystem::path folder = Kestrom::IniFileFolder();
  if (folder.empty() || !platform::CreateFolder(folder)) return true;  // nowhere to lock: let the program run
  const std::string path = platform::AbsolutePath(folder / (Kestrom::AppName() + ".lock"));
  auto candidate = std::make_unique<QLockFile>(QString::fromStdString(path));
  // A lock is stale only when its process is gone, never by age: the first
  // copy may run for days.
  candidate->setStaleLockTime(0);
  if (candidate->tryLock(0)) {
    lock = std::move(candidate);
    return true;
  }
  return candidate->error() != QLockFile::LockFailedError;
}

void CloseMutex() { lock.reset(); }

}  // namespace WinApi
