#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "document/PlayerDocument.h"
#include "songcheck/RemoteProbe.h"
#include "songcheck/SongFindings.h"

// Checks every music file and picture of a playlist before visitors meet them: local files in
// the project (present, readable, an MP3 file), web addresses on their servers (answer, type,
// seeking, share links, http on an https site). Web addresses are asked on a worker thread,
// several at once; results arrive as signals on this object's thread.
class SongCheck : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString workDir;      // the project's working folder
        QString siteAddress;  // where the page will be seen; empty when unknown
        ProbeLimits limits;
    };

    explicit SongCheck(QObject* parent = nullptr);

    // Every song's music file and (when it has one) picture, in playlist order.
    static ResultOf<QList<CheckedMedia>> CollectMedia(PlayerDocument& document);
    // Whether a publish should check first: a song from the web, or a local file that is not
    // in the project.
    static bool NeedsCheckBeforePublish(const QList<CheckedMedia>& media, const QString& workDir);

    // Starts a check of `media`; one at a time. finished() follows, also for an empty list.
    void start(const QList<CheckedMedia>& media, const Options& options);
    // Stops every transfer at once; finished(true) follows.
    void cancel();

    bool isRunning() const { return m_running; }
    int checkedCount() const { return m_checked; }
    int totalCount() const { return int(m_media.size()); }
    const QList<CheckedMedia>& media() const { return m_media; }
    // Every finding so far, in playlist order.
    QList<SongFinding> findings() const;
    SongCheckSummary summary() const { return SummarizeFindings(m_media, m_findings); }

Q_SIGNALS:
    // All findings of one file; checkedCount() counts it.
    void mediaChecked(const QList<SongFinding>& findings);
    void finished(bool cancelled);

private:
    void report(const QList<SongFinding>& findings);
    void probed(int index, const ProbeOutcome& outcome);
    void probeFinished(bool cancelled);

    RemoteProbe* m_probe = nullptr;
    Options m_options;
    QList<CheckedMedia> m_media;
    QList<int> m_probedMedia;  // position in m_media of each address asked
    QList<SongFinding> m_findings;
    int m_checked = 0;
    bool m_running = false;
    bool m_cancelled = false;
    // Bumped by every start, so results queued for an earlier run are not counted.
    int m_run = 0;
};
