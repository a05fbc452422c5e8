#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class TfrmMain;

// Requests that reach the running program from outside its window: a project named on the
// command line, or a later launch handing over its file. A project is opened as a recent one
// is (so unsaved changes are asked about first), once no dialog is in the way: the start
// wizard only offers what a project named from outside already answers, so it is closed; any
// other dialog is the user's business and the project waits until it is gone.
class OutsideRequests : public QObject {
    Q_OBJECT
public:
    explicit OutsideRequests(TfrmMain* window);

    // A later launch: the window comes to the front; `file` (when not empty) is opened.
    void deliver(const QString& file);
    // Opens `file` from the event loop, after whatever runs now.
    void open(const QString& file);

    static constexpr int kRetryMs = 200;

private:
    void raiseWindow();
    void openPending();

    TfrmMain* m_window;
    QStringList m_pending;
    QTimer m_retry;
};
