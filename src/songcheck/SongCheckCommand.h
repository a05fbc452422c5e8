#pragma once

#include <QObject>

#include <functional>

#include "songcheck/RemoteProbe.h"

class QAction;
class TfrmMain;
struct SongFinding;

// The song check in the main window: Song > "Check Songs..." and the check at the start of a
// publish. Fixes go into the document through its one writer, as the song editor's do.
class SongCheckCommand : public QObject {
    Q_OBJECT
public:
    // `siteAddress` tells where the page will be seen (empty when unknown).
    SongCheckCommand(TfrmMain& window, std::function<QString()> siteAddress);

    QAction* action() const { return m_action; }
    // Limits of the checks (tests make them short).
    void setLimits(const ProbeLimits& limits) { m_limits = limits; }

    // Checks every song and shows the results window until it is closed.
    void checkSongs();
    // Before a publish: checks when the project has songs from the web or local files that are
    // missing, and shows the results only when something is wrong. True to go on publishing.
    bool checkBeforePublish();

private:
    bool writeFix(const SongFinding& finding);

    TfrmMain& m_window;
    std::function<QString()> m_siteAddress;
    QAction* m_action = nullptr;
    ProbeLimits m_limits;
};
