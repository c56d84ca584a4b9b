/*
 * Shows a load's progress in a modeless dialog with two bars and a status line. The bars take a
 * range first, which sets them back to zero, then positions within it. The constructor and each
 * new status text also run pending events, so the window can draw while the load holds the thread.
 */
#include "progressview.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bars keep 16-bit ranges and positions, as the dialog always has.
int sixteenBits(long value)
{
    // Keeps the low 16 bits, so larger values wrap: 70000 becomes 4464, and 65536 becomes 0.
    return static_cast<int>(static_cast<unsigned long>(value) & 0xFFFFu);
}

} // namespace

CProgressView::CProgressView(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Loading"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Loading a file"), this);
    title->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(this);
    m_status->setAlignment(Qt::AlignCenter);
    // Plain text keeps a status containing "<" from being read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_file = new QProgressBar(this);
    m_space = new QProgressBar(this);
    for (QProgressBar* bar : {m_file, m_space}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    auto* abort = new QPushButton(tr("Abort"), this);
    abort->setEnabled(false); // a load cannot be interrupted
    layout->addWidget(title);
    layout->addWidget(m_status);
    layout->addWidget(new QLabel(tr("Loading a file ..."), this));
    layout->addWidget(m_file);
    layout->addWidget(new QLabel(tr("Creating the 3D UML Space"), this));
    layout->addWidget(m_space);
    layout->addWidget(abort, 0, Qt::AlignHCenter);
    setMinimumWidth(360);
    show();
    raise();
    repaintNow();
}

void CProgressView::repaintNow()
{
    // Clicks and keys stay queued, but timers and other events are still delivered, so their
    // handlers can run in the middle of a load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CProgressView::SetFileRange(long n)
{
    m_file->setRange(0, sixteenBits(n));
    m_file->setValue(0);
}

void CProgressView::SetFilePos(long position)
{
    // QProgressBar ignores a value above its maximum; clamping fills the bar instead.
    m_file->setValue(std::min(sixteenBits(position), m_file->maximum()));
}

void CProgressView::SetSpaceRange(long n)
{
    m_space->setRange(0, sixteenBits(n));
    m_space->setValue(0);
}

void CProgressView::SetSpacePos(long position)
{
    m_space->setValue(std::min(sixteenBits(position), m_space->maximum()));
}

void CProgressView::showStatusText(std::string_view text)
{
    // The view need not end in a null, so its size is passed along.
    m_status->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    repaintNow();
}
