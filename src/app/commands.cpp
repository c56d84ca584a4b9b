/*
 * Keeps the texts of all commands in one table and cuts the status-bar prompt and the tooltip out
 * of the same string at its line feed. Both cutting functions go through commandString, so a new
 * command needs just one entry here.
 */
#include "commands.h"

#include <QHash>

namespace commands {

// The table is built on the first call and shared by later ones. The lookup is exact: 57616 has a
// text, while 57617 yields an empty string, which the two functions below pass on as empty.
QString commandString(int command)
{
    static const QHash<int, QString> strings = {
        {Fisheye, QStringLiteral("Setup fisheye view\nFisheye")},
        // The object menu's items, which the string table leaves without a prompt.
        {Show, QStringLiteral("Bring the object into view, opening the diagrams that hold it")},
        {ShowInTree, QStringLiteral("Select the object in the model tree")},
        {DrawLines, QStringLiteral("Draw or hide lines between the appearances of the object")},
        {FatherChildLines, QStringLiteral("Draw lines between father and child diagrams")},
        {DrawAllLines, QStringLiteral("Draw all lines")},
        {HideAllLines, QStringLiteral("Hide all lines")},
        {Overview, QStringLiteral("Fly to where every diagram of the model is in view (O)\nOverview")},
        {FileNew, QStringLiteral("Create a new document\nNew")},
        {FileOpen, QStringLiteral("Open an existing document\nOpen")},
        {FileSave, QStringLiteral("Save the active document\nSave")},
        {FileSaveAs, QStringLiteral("Save the active document with a new name\nSave As")},
        {FilePrintSetup, QStringLiteral("Change the printer and printing options\nPage Setup")},
        {FilePrint, QStringLiteral("Print the active document\nPrint")},
        {FilePrintPreview, QStringLiteral("Display full pages\nPrint Preview")},
        {FileMruFirst, QStringLiteral("Open this document")},
        {EditCopy, QStringLiteral("Copy the selection and put it on the Clipboard\nCopy")},
        {EditCut, QStringLiteral("Cut the selection and put it on the Clipboard\nCut")},
        {EditPaste, QStringLiteral("Insert Clipboard contents\nPaste")},
        {EditUndo, QStringLiteral("Undo the last action\nUndo")},
        {AppAbout, QStringLiteral("Display program information, version number and copyright\nAbout")},
        {AppExit, QStringLiteral("Quit the application; prompts to save documents\nExit")},
        {ViewToolbar, QStringLiteral("Show or hide the toolbar\nToggle ToolBar")},
        {ViewStatusBar, QStringLiteral("Show or hide the status bar\nToggle StatusBar")},
    };
    return strings.value(command);
}

// Without a line feed, section 0 is the whole string, so entries that have only a prompt work
// unchanged.
QString statusPrompt(int command)
{
    return commandString(command).section(QLatin1Char('\n'), 0, 0);
}

// FileNew gives "New", the part after the line feed. Show has no second part, so its section 1 is
// empty and the full prompt is returned.
QString toolTip(int command)
{
    const QString text = commandString(command);
    const QString tip = text.section(QLatin1Char('\n'), 1, 1);
    return tip.isEmpty() ? text : tip;
}

} // namespace commands
