#pragma once

// The single-instance lock: a lock file beside the settings file, so a second
// copy of the program does not fight the first over its ports and settings.
// A lock left by a copy that died is taken over.
namespace WinApi {

// True when this copy now holds the lock (or no lock can be made at all).
bool OpenMutex();
void CloseMutex();

}  // namespace WinApi
