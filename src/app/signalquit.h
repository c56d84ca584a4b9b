// Turns SIGINT and SIGTERM into an orderly quit of the event loop, so that the windows
// are destroyed and the action log is closed as on a normal exit.
#pragma once

#include <QObject>

class QSocketNotifier;

class SignalQuit : public QObject {
    Q_OBJECT

public:
    explicit SignalQuit(QObject* parent = nullptr);
    ~SignalQuit() override;

private:
    void handleSignal();

    QSocketNotifier* m_notifier = nullptr;
};
