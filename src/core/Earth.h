#pragma once

class QPixmap;

// The globe picture "Earth.png" in the data folder, loaded on the first
// call that finds it and held for the rest of the run; null while there is
// none (each call tries again).
const QPixmap* Earth();
