// Routes the program's modal messages to Qt message boxes.
#pragma once

void installQtMessageBoxHandler();
