/*
 * Gathers the media addresses of a player document and checks them, reporting one batch of
 * findings per address. start() judges non-web items and recognised share links at once, reporting
 * them from a queued call, and sends plain web addresses to the RemoteProbe, whose answers return
 * through probed(). Findings accumulate in m_findings, and finished() ends a run from whichever
 * path sees it end; m_run tags each run so a queued call from an earlier one does nothing.
 */
#include "songcheck/SongCheck.h"

#include <QFileInfo>

#include "songcheck/LocalMediaCheck.h"
#include "songcheck/RemoteFindings.h"

SongCheck::SongCheck(QObject* parent) : QObject(parent), m_probe(new RemoteProbe(this)) {
    connect(m_probe, &RemoteProbe::probed, this, &SongCheck::probed);
    connect(m_probe, &RemoteProbe::finished, this, &SongCheck::probeFinished);
}

// Any failed read stops the walk and returns that status. Songs whose fields read as empty are
// skipped; every other song gives a file entry even when its file is blank, and a picture entry
// only when one is set.
ResultOf<QList<CheckedMedia>> SongCheck::CollectMedia(PlayerDocument& document) {
    QList<CheckedMedia> media;
    const ResultOf<QStringList> albums = document.albumNames(LoadMessage::Read);
    if (!albums.ok()) {
        return albums.status();
    }
    for (int album = 0; album < albums.value().size(); ++album) {
        const ResultOf<QStringList> titles = document.songTitles(album, LoadMessage::Read);
        if (!titles.ok()) {
            return titles.status();
        }
        for (int song = 0; song < titles.value().size(); ++song) {
            const auto fields = document.songFields(album, song, LoadMessage::Read);
            if (!fields.ok()) {
                return fields.status();
            }
            if (!fields.value()) {
                continue;
            }
            const CheckedMedia base{
                album, song, albums.value().at(album), fields.value()->title, QString(), QString()};
            CheckedMedia file = base;
            file.field = SongMediaFields::file();
            file.value = fields.value()->file;
            media << file;
            if (!fields.value()->artistpic.trimmed().isEmpty()) {
                CheckedMedia picture = base;
                picture.field = SongMediaFields::picture();
                picture.value = fields.value()->artistpic;
                media << picture;
            }
        }
    }
    return media;
}

// True at the first item needing a check: a web-like address, a blank song file, or a local
// address whose resolved path is not a file.
bool SongCheck::NeedsCheckBeforePublish(const QList<CheckedMedia>& media, const QString& workDir) {
    for (const CheckedMedia& item : media) {
        const AddressKind kind = ClassifyAddress(item.value);
        if (kind == AddressKind::Web || kind == AddressKind::BlankWeb ||
            kind == AddressKind::OtherScheme) {
            return true;
        }
        if (item.isSongFile() && kind == AddressKind::Empty) {
            return true;
        }
        if (kind == AddressKind::Local &&
            !QFileInfo(LocalMediaPath(item.value, workDir)).isFile()) {
            return true;
        }
    }
    return false;
}

void SongCheck::start(const QList<CheckedMedia>& media, const Options& options) {
    if (m_running) {
        return;
    }
    // A new run number makes queued calls from a previous run return early.
    ++m_run;
    m_running = true;
    m_cancelled = false;
    m_options = options;
    m_media = media;
    m_findings.clear();
    m_probedMedia.clear();
    m_checked = 0;
    QList<QList<SongFinding>> atOnce;
    QStringList addresses;
    for (int i = 0; i < media.size(); ++i) {
        const CheckedMedia& item = media.at(i);
        if (ClassifyAddress(item.value) != AddressKind::Web) {
            atOnce << LocalMediaFindings(item, options.workDir);
        } else if (QList<SongFinding> share = ShareLinkFindings(item); !share.isEmpty()) {
            // The share page is not fetched: what it is and how to fix it is known already.
            atOnce << share + MixedContentFindings(item, options.siteAddress);
        } else {
            // Maps the probe's index back to the media list: for media [local, web, share link,
            // web] this becomes [1, 3], so probed(1, …) reports on media item 3.
            m_probedMedia << i;
            addresses << item.value.trimmed();
        }
    }
    // Reported from the event loop, so whoever started the check has connected its signals.
    const int run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, run, atOnce] {
            if (run != m_run || m_cancelled) {
                return;
            }
            for (const QList<SongFinding>& findings : atOnce) {
                report(findings);
            }
            // With nothing to probe the run ends here; otherwise probeFinished() ends it when the
            // worker stops.
            if (!m_probe->isRunning()) {
                m_running = false;
                Q_EMIT finished(false);
            }
        },
        Qt::QueuedConnection);
    // Started after the call above is queued, so no server's answer arrives before it.
    if (!addresses.isEmpty()) {
        m_probe->start(addresses, options.limits);
    }
}

void SongCheck::cancel() {
    if (!m_running || m_cancelled) {
        return;
    }
    m_cancelled = true;
    // While probing, finished() comes later through probeFinished(); otherwise the run ends at
    // once.
    if (m_probe->isRunning()) {
        m_probe->cancel();  // finished() follows when the worker has stopped
        return;
    }
    m_running = false;
    Q_EMIT finished(true);
}

QList<SongFinding> SongCheck::findings() const {
    QList<SongFinding> sorted = m_findings;
    SortFindings(sorted);
    return sorted;
}

void SongCheck::report(const QList<SongFinding>& findings) {
    ++m_checked;
    m_findings += findings;
    Q_EMIT mediaChecked(findings);
}

void SongCheck::probed(int index, const ProbeOutcome& outcome) {
    // Answers arriving after a cancel, or with an index outside this run's addresses, are dropped.
    if (m_cancelled || index < 0 || index >= m_probedMedia.size()) {
        return;
    }
    const CheckedMedia& item = m_media.at(m_probedMedia.at(index));
    report(RemoteMediaFindings(item, outcome, m_options.siteAddress));
}

void SongCheck::probeFinished(bool cancelled) {
    // A probe end after the run has already ended is ignored.
    if (!m_running) {
        return;
    }
    m_running = false;
    Q_EMIT finished(cancelled || m_cancelled);
}

#include "moc_SongCheck.cpp"
