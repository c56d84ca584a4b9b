/*
 * Registers a lambda that turns each platform message into a modal Qt box with a matching icon and
 * an OK button. It needs the QApplication to exist by the time a message is shown.
 */
#include "qtmessagebox.h"

#include <QMessageBox>

#include "platform/messagebox.h"

void installQtMessageBoxHandler()
{
    using talmo::platform::MessageIcon;
    talmo::platform::setMessageBoxHandler(
        [](const std::string& caption, const std::string& text, MessageIcon icon) {
            QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
            switch (icon) {
            case MessageIcon::None: qtIcon = QMessageBox::NoIcon; break;
            case MessageIcon::Information: qtIcon = QMessageBox::Information; break;
            case MessageIcon::Warning: qtIcon = QMessageBox::Warning; break;
            case MessageIcon::Error: qtIcon = QMessageBox::Critical; break;
            }
            // No owner window: the message stands on its own, as the log's failure does.
            QMessageBox box(qtIcon, QString::fromStdString(caption), QString::fromStdString(text),
                            QMessageBox::Ok);
            // Blocks the caller until the box is dismissed, while a nested event loop keeps timers
            // and other events running.
            box.exec();
        });
}
