// The states of Caps Lock, Num Lock and Scroll Lock, for the status bar's indicators.
#pragma once

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Reads the keyboard's lock indicators from the X server; all off where there is none
// (another platform plugin, or a server without the keyboard extension).
LockKeys lockKeyState();
