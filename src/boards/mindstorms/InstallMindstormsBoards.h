#pragma once

// Adds the rows of the Mindstorms boards to the bridge's board registry.
// Call once at start-up, before the first dispatch; calling again replaces
// the rows with equal ones.
void InstallMindstormsBoards();
