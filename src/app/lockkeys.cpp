#include "lockkeys.h"

#include <QGuiApplication>

// X11's headers define macros (None, Bool, Status) that clash with Qt's names, so they come last.
#include <X11/XKBlib.h>

LockKeys lockKeyState()
{
    LockKeys keys;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return keys;
    auto indicator = [display](const char* name) {
        const Atom atom = XInternAtom(display, name, True);
        Bool on = False;
        if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    };
    keys.caps = indicator("Caps Lock");
    keys.num = indicator("Num Lock");
    keys.scroll = indicator("Scroll Lock");
    return keys;
}
