// The loading dialog: a small window with the progress of reading the file and of building
// the space, and the latest status text, shown while a model loads.
#pragma once

#include <QDialog>

#include "reader/iprogressview.h"

class QLabel;
class QProgressBar;

class CProgressView : public QDialog, public talmo::IProgressView {
    Q_OBJECT

public:
    explicit CProgressView(QWidget* parent = nullptr);

    void SetFileRange(long n) override;
    void SetFilePos(long position) override;
    void SetSpaceRange(long n) override;
    void SetSpacePos(long position) override;

protected:
    void showStatusText(std::string_view text) override;

private:
    // Shows the change at once: the load runs on this thread without the event loop.
    void repaintNow();

    QLabel* m_status;
    QProgressBar* m_file;
    QProgressBar* m_space;
};
