// The pictures of the toolbar buttons, drawn at 16 by 16 pixels, and the application icon.
#pragma once

#include <QIcon>

// The button picture of a command of the two toolbars; a null icon for other commands.
QIcon commandIcon(int command);

// The application's icon: a tilted translucent diagram plane with a class box on it.
QIcon applicationIcon();
