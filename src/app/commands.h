// The command numbers of the menu and the toolbars, and their status-bar prompts and
// tooltips.
#pragma once

#include <QString>

namespace commands {

enum : int {
    Fisheye = 32791,
    ShowInTree = 32822,
    DrawLines = 32823,
    Show = 32825,
    FatherChildLines = 32828,
    DrawAllLines = 32829,
    HideAllLines = 32830,
    Overview = 32831,
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FileMruFirst = 57616,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    AppAbout = 57664,
    AppExit = 57665,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
};

// The command's string: the status-bar prompt, then after a line feed the tooltip, if any.
QString commandString(int command);
// The part of the string shown in the status bar while the command is pointed at.
QString statusPrompt(int command);
// The tooltip of the command's button: the short form, else the whole prompt.
QString toolTip(int command);

} // namespace commands
