/*
 * Queues project files from outside and opens them one at a time through a single-shot timer, so
 * each open runs from the event loop. A tick opens the first queued file only when no modal dialog
 * is up. The start wizard, recognised by its object name, is rejected, and any modal dialog makes
 * the tick retry after kRetryMs.
 */
#include "app/OutsideRequests.h"

#include <QApplication>
#include <QDialog>

#include "shell/uMain.h"

namespace {

const QString kStartWizardName = QStringLiteral("frmWizard");

}  // namespace

OutsideRequests::OutsideRequests(TfrmMain* window) : QObject(window), m_window(window) {
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &OutsideRequests::openPending);
}

void OutsideRequests::deliver(const QString& file) {
    raiseWindow();
    if (!file.isEmpty()) {
        open(file);
    }
}

void OutsideRequests::open(const QString& file) {
    m_pending.append(file);
    // A timer that is already running will reach the new file, because openPending restarts it
    // while files remain.
    if (!m_retry.isActive()) {
        m_retry.start(0);
    }
}

void OutsideRequests::raiseWindow() {
    if (m_window->isMinimized()) {
        m_window->showNormal();
    } else {
        m_window->show();
    }
    m_window->raise();
    m_window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void OutsideRequests::openPending() {
    if (m_pending.isEmpty()) {
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* wizard = qobject_cast<QDialog*>(modal);
            wizard != nullptr && wizard->objectName() == kStartWizardName) {
            wizard->reject();
        }
        // Even after the wizard is rejected, the file waits for a later tick, so it opens only
        // when no modal widget is active.
        m_retry.start(kRetryMs);
        return;
    }
    m_window->openProjectFromOutside(m_pending.takeFirst());
    if (!m_pending.isEmpty()) {
        m_retry.start(0);
    }
}
