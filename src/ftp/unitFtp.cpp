/*
 * Drives the upload window through its pages, picked by object name in pcStatus. The first show
 * schedules openConnection, which scans the publish folder and starts a RemoteBrowser whose
 * signals switch between the Connecting, Initial and Failed pages. Browsing sets m_remoteFolder,
 * which fillInformation, suggestAddress and the upload all read. Upload takes the browser's
 * connected client and gives it to an FtpUpload child, whose signals fill the Uploading and
 * Complete pages; m_canClose stays false until that upload ends or fails.
 */
#include "ftp/unitFtp.h"

#include <QDir>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItem>
#include <memory>

#include "app/AppSettings.h"
#include "ftp/FtpUpload.h"
#include "ftp/RemoteBrowser.h"
#include "ftp/SavedFtpSettings.h"
#include "ftp/ServerTrust.h"
#include "ftp/UploadChanges.h"
#include "ftp/uFtpCreateDirectory.h"
#include "ftp/unitPublishUrl.h"
#include "platform/OpenUrl.h"
#include "ui_unitFtp.h"

namespace {

// The kind of each remote row, written into the hidden kKindColumn; remoteItemActivated compares
// it with kDirectory to decide whether an activated row is entered.
const QString kDirectory = QStringLiteral("directory");
const QString kFile = QStringLiteral("file");
constexpr int kKindColumn = 1;

// An icon of the desktop's theme, or the style's own where the theme has none.
QIcon themeIcon(const QWidget* widget, const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

QString linkText(const QString& address) {
    // The address is HTML-escaped so that characters such as & or < show as typed. The href is a
    // placeholder: the linkActivated handlers open the address held in m_address.
    return QStringLiteral("<a href=\"#\">%1</a>").arg(address.toHtmlEscaped());
}

}  // namespace

TfrmFtpModule::TfrmFtpModule(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmFtpModule>()), m_urlOpener(&OpenUrl) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmFtpModule"));
    ui->lvRemote->setColumnHidden(kKindColumn, true);
    ui->lbEmptyDirectory->hide();
    ui->sbCreateDirectory->setIcon(themeIcon(this, "folder-new", QStyle::SP_FileDialogNewFolder));
    ui->sbUpOneLevel->setIcon(themeIcon(this, "go-up", QStyle::SP_FileDialogToParent));
    ui->sbRefresh->setIcon(themeIcon(this, "view-refresh", QStyle::SP_BrowserReload));
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    ui->imgConnecting->setPixmap(
        themeIcon(this, "network-server", QStyle::SP_DriveNetIcon).pixmap(iconSize, iconSize));
    // Browsing and Upload stay off until the browser reports opened. The toolbar lambdas below
    // dereference m_browser, which is null until openConnection runs.
    setRemoteEnabled(false);
    ui->btnStart->setEnabled(false);
    showPage(QStringLiteral("Connecting"));

    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmFtpModule::reject);
    connect(ui->btnStart, &QPushButton::clicked, this, &TfrmFtpModule::startClicked);
    connect(ui->btnShowChanges, &QPushButton::clicked, this, &TfrmFtpModule::showChangesClicked);
    connect(ui->lvRemote, &QTreeWidget::itemActivated, this, &TfrmFtpModule::remoteItemActivated);
    connect(ui->sbCreateDirectory, &QToolButton::clicked, this,
            &TfrmFtpModule::createDirectoryClicked);
    connect(ui->sbUpOneLevel, &QToolButton::clicked, this, [this] { m_browser->up(); });
    connect(ui->sbRefresh, &QToolButton::clicked, this, [this] { m_browser->refresh(); });
    // Both links open the trimmed address from m_address, so they follow the latest suggestAddress
    // call.
    connect(ui->lblC_Url_suggest, &QLabel::linkActivated, this,
            [this] { m_urlOpener(m_address.suggested.trimmed()); });
    connect(ui->lblC_Url, &QLabel::linkActivated, this,
            [this] { m_urlOpener(m_address.full.trimmed()); });
    connect(ui->lbClickHere, &QLabel::linkActivated, this, &TfrmFtpModule::clickHere);
}

TfrmFtpModule::~TfrmFtpModule() = default;

void TfrmFtpModule::StartUpload(QWidget* parent, const AppSettings& settings,
                                const QString& publishFolder, UserDialogs& dialogs) {
    const FtpSettings ftp = SavedFtpSettings(settings);
    // The window lives on this stack frame: exec blocks until it closes, and returning destroys it
    // together with its FtpUpload child.
    TfrmFtpModule window(parent);
    window.setDialogs(&dialogs);
    window.prepare(ftp, settings.defFtpDir, publishFolder);
    window.exec();
}

void TfrmFtpModule::prepare(const FtpSettings& settings, const QString& hostDirectory,
                            const QString& publishFolder, const FtpTimeouts& timeouts) {
    m_settings = settings;
    m_timeouts = timeouts;
    // Turns native separators into '/' and adds one trailing '/' when missing: /home/u/site
    // becomes /home/u/site/, and /home/u/site/ stays unchanged.
    m_localRoot = QDir::fromNativeSeparators(publishFolder);
    if (!m_localRoot.endsWith(QLatin1Char('/'))) {
        m_localRoot += QLatin1Char('/');
    }
    // RemoteStartFolder turns the configured host directory into the folder the browser opens
    // first. fillInformation runs after it so that this folder is shown.
    m_remoteFolder = RemoteStartFolder(hostDirectory);
    fillInformation();
}

void TfrmFtpModule::setDialogs(UserDialogs* dialogs) {
    m_dialogs = dialogs != nullptr ? dialogs : &m_qtDialogs;
}

void TfrmFtpModule::setUrlOpener(UrlOpener opener) {
    m_urlOpener = std::move(opener);
}

void TfrmFtpModule::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_opened limits this to the first show; hiding the window and showing it again does not
    // reconnect.
    if (!m_opened) {
        m_opened = true;
        // After the window is on screen, so that the user sees it connecting.
        QTimer::singleShot(0, this, &TfrmFtpModule::openConnection);
    }
}

// Runs once, from the timer set in showEvent. Every browser signal is connected before open is
// called, so nothing the browser emits while opening is lost.
void TfrmFtpModule::openConnection() {
    ui->lbConnecting->setText(QStringLiteral("Connecting to %1 ...").arg(m_settings.host));
    showPage(QStringLiteral("Connecting"));
    scanLocalFolder();
    suggestAddress(QString(), true);
    m_browser = std::make_unique<RemoteBrowser>(m_settings, m_timeouts);
    connect(m_browser.get(), &RemoteBrowser::busyChanged, this, [this](bool busy) {
        // While the browser works, the remote list and its toolbar are disabled and the cursor
        // shows busy, so no second browsing request can start from them.
        setRemoteEnabled(!busy);
        if (busy) {
            setCursor(Qt::BusyCursor);
        } else {
            unsetCursor();
        }
    });
    connect(m_browser.get(), &RemoteBrowser::opened, this, [this] {
        showPage(QStringLiteral("Initial"));
        ui->btnStart->setEnabled(true);
        ui->btnShowChanges->setEnabled(true);
    });
    connect(m_browser.get(), &RemoteBrowser::openFailed, this, &TfrmFtpModule::showFailure);
    connect(m_browser.get(), &RemoteBrowser::identityRefused, this,
            &TfrmFtpModule::identityRefused);
    connect(m_browser.get(), &RemoteBrowser::listed, this, &TfrmFtpModule::showRemote);
    connect(m_browser.get(), &RemoteBrowser::failed, this,
            [this](const QString& message) { m_dialogs->error(this, message); });
    connect(m_browser.get(), &RemoteBrowser::createFailed, this, [this] {
        m_dialogs->information(
            this,
            QStringLiteral("Fail to create directory, please check your account permission!"));
    });
    m_browser->open(m_remoteFolder);
}

// The user is asked once about a server the system cannot vouch for; after a yes the same
// browser connects again.
void TfrmFtpModule::identityRefused(int issue, const HostIdentity& presented,
                                    const QString& message) {
    // The issue arrives as an int and is cast back to FtpClient::TrustIssue. After a no, the
    // Failed page shows the server's message.
    if (ConfirmServerIdentity(*m_dialogs, this, m_settings, FtpClient::TrustIssue(issue), presented,
                              message)) {
        m_browser->open(m_remoteFolder);
        return;
    }
    showFailure(message);
}

// Lists each file of the upload plan with a leading separator in native form; img/a.png shows as
// /img/a.png.
void TfrmFtpModule::scanLocalFolder() {
    ui->tntlbLocal->clear();
    const UploadPlan plan = ScanUploadFolder(m_localRoot);
    for (const UploadItem& item : plan.files) {
        ui->tntlbLocal->addItem(QDir::toNativeSeparators(QLatin1Char('/') + item.relativePath));
    }
    m_localFileCount = int(plan.files.size());
}

void TfrmFtpModule::fillInformation() {
    ui->lblFtpServer->setText(m_settings.host);
    ui->lblPort->setText(QString::number(m_settings.port()));
    ui->lblUsername->setText(m_settings.login);
    ui->lblPassword->setText(QString(m_settings.password.size(), QLatin1Char('*')));
    const QString local = QDir::toNativeSeparators(m_localRoot);
    ui->lblLocalFolder->setText(local);
    ui->lblLocalFolder->setToolTip(local);
    ui->lblRemoteFolder->setText(m_remoteFolder);
    ui->lblRemoteFolder->setToolTip(m_remoteFolder);
}

void TfrmFtpModule::showPage(const QString& name) {
    if (auto* page = ui->pcStatus->findChild<QWidget*>(name)) {
        ui->pcStatus->setCurrentWidget(page);
    }
}

void TfrmFtpModule::showRemote() {
    // Each listing moves the upload target to the folder now browsed, then refreshes the labels
    // and derives the suggested address again for it.
    m_remoteFolder = m_browser->folder();
    fillInformation();
    suggestAddress(QString(), true);
    fillRemoteList(m_browser->entries());
}

void TfrmFtpModule::fillRemoteList(const QList<FtpEntry>& entries) {
    ui->lvRemote->clear();
    const QIcon folderIcon = themeIcon(this, "folder", QStyle::SP_DirIcon);
    const QIcon fileIcon = themeIcon(this, "text-x-generic", QStyle::SP_FileIcon);
    for (const FtpEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(ui->lvRemote);
        item->setText(0, entry.name);
        item->setIcon(0, entry.isFolder ? folderIcon : fileIcon);
        item->setText(kKindColumn, entry.isFolder ? kDirectory : kFile);
    }
    ui->lbEmptyDirectory->setVisible(entries.isEmpty());
}

void TfrmFtpModule::setRemoteEnabled(bool enabled) {
    ui->lvRemote->setEnabled(enabled);
    ui->sbCreateDirectory->setEnabled(enabled);
    ui->sbUpOneLevel->setEnabled(enabled);
    ui->sbRefresh->setEnabled(enabled);
}

void TfrmFtpModule::showFailure(const QString& message) {
    // A failure lets the window close without the confirmation, renames the button to Close, and
    // disables everything that needs the connection; nothing retries.
    m_canClose = true;
    ui->lbReason->setText(message);
    showPage(QStringLiteral("Failed"));
    ui->btnStart->setEnabled(false);
    ui->btnShowChanges->setEnabled(false);
    setRemoteEnabled(false);
    ui->btnClose->setText(QStringLiteral("Close"));
}

void TfrmFtpModule::suggestAddress(const QString& start, bool derive) {
    // Both labels are rebuilt from one SuggestPublishedAddress result. The other methods pass an
    // empty start with derive true after the folder may have changed; clickHere passes the user's
    // address with derive false.
    m_address = SuggestPublishedAddress(start, m_settings.host.trimmed(), m_remoteFolder, derive);
    ui->lblC_Url_suggest->setText(linkText(m_address.suggested));
    ui->lblC_Url_suggest->setToolTip(m_address.suggested);
    ui->lblC_Url->setText(linkText(m_address.full));
    ui->lblC_Url->setToolTip(m_address.full);
}

void TfrmFtpModule::remoteItemActivated(QTreeWidgetItem* item) {
    if (item != nullptr && item->text(kKindColumn) == kDirectory && m_browser != nullptr) {
        m_browser->enter(item->text(0));
    }
}

// The name is trimmed, so "  docs " becomes "docs". Checks run in order: an empty name is dropped
// silently, then a name the browser already lists is refused, then one IsUsableEntryName rejects.
// A server-side failure arrives later through createFailed.
void TfrmFtpModule::createDirectoryClicked() {
    TfrmFtpCreateDirectory dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.directoryName().trimmed();
    if (name.isEmpty()) {
        return;
    }
    if (m_browser->hasFolderNamed(name)) {
        m_dialogs->information(
            this, QStringLiteral("Directory already exist, please select another directory name!"));
        return;
    }
    if (!IsUsableEntryName(name)) {
        m_dialogs->information(this, QStringLiteral("A directory name cannot contain / or \\, and "
                                                    "cannot be . or .."));
        return;
    }
    m_browser->createFolder(name);
}

void TfrmFtpModule::clickHere() {
    TfrmPublishUrl dialog(this);
    dialog.setAddress(m_address.full);
    // On Cancel the current full address is the start; either way the suggestion is rebuilt from
    // it without deriving.
    const QString start = dialog.exec() == QDialog::Accepted ? dialog.address() : m_address.full;
    suggestAddress(start, false);
}

void TfrmFtpModule::startClicked() {
    // takeClient hands the browser's connection to the upload; a null result leaves the window as
    // it was.
    std::unique_ptr<FtpClient> client = m_browser != nullptr ? m_browser->takeClient() : nullptr;
    if (client == nullptr) {
        return;  // the browser is busy or never connected; the button is off then
    }
    suggestAddress(QString(), true);
    // Browsing stays off from here on. m_canClose is false, so reject asks before leaving until
    // uploadCompleted or showFailure sets it back.
    ui->btnStart->setEnabled(false);
    ui->btnShowChanges->setEnabled(false);
    m_canClose = false;
    setRemoteEnabled(false);
    ui->lbConnecting->setText(QStringLiteral("Connecting to %1 ...").arg(m_settings.host));
    showPage(QStringLiteral("Connecting"));
    // A child of the window: destroying the window stops the worker and waits for it.
    m_upload = new FtpUpload(std::move(client), m_localRoot, m_remoteFolder, this, chosenOptions());
    connect(m_upload, &FtpUpload::summary, this, [this](int sent, int unchanged, int removed) {
        ui->lbSummary->setText(UploadOutcome(sent, unchanged, removed));
    });
    connect(m_upload, &FtpUpload::connecting, this,
            [this] { showPage(QStringLiteral("Connecting")); });
    connect(m_upload, &FtpUpload::fileStarted, this, &TfrmFtpModule::fileStarted);
    connect(m_upload, &FtpUpload::bytesSent, this, &TfrmFtpModule::bytesSent);
    connect(m_upload, &FtpUpload::failed, this, &TfrmFtpModule::showFailure);
    connect(m_upload, &FtpUpload::completed, this, &TfrmFtpModule::uploadCompleted);
    m_clock.start();
    m_meter.start(0, 0);
    m_upload->start();
}

UploadOptions TfrmFtpModule::chosenOptions() const {
    if (!ui->cbChangedOnly->isChecked() && !ui->cbRemoveDeleted->isChecked()) {
        return UploadOptions::everyFile();
    }
    UploadOptions options;
    options.changesOnly = ui->cbChangedOnly->isChecked();
    options.removeDeleted = ui->cbRemoveDeleted->isChecked();
    return options;
}

// A dry run on a connection of its own: the browser keeps its folder, and the server is left
// as it is.
void TfrmFtpModule::showChangesClicked() {
    // The ticked options plus dryRun and tracked; the FtpUpload gets a fresh FtpClient built from
    // the same settings, so the browser's connection stays untouched.
    UploadOptions options = chosenOptions();
    options.dryRun = true;
    options.tracked = true;
    ui->btnShowChanges->setEnabled(false);
    auto* dryRun = new FtpUpload(std::make_unique<FtpClient>(m_settings, m_timeouts), m_localRoot,
                                 m_remoteFolder, this, options);
    auto lines = std::make_shared<QStringList>();
    connect(dryRun, &FtpUpload::changesPlanned, this,
            [lines](const QStringList& planned) { *lines = planned; });
    connect(dryRun, &FtpUpload::summary, this, [lines](int sent, int unchanged, int removed) {
        // The count line is prepended to what changesPlanned stored, so it heads the list only
        // when summary arrives after changesPlanned.
        lines->prepend(QStringLiteral("%1 files to send, %2 unchanged, %3 to remove\n")
                           .arg(sent)
                           .arg(unchanged)
                           .arg(removed));
    });
    connect(dryRun, &FtpUpload::failed, this,
            [this](const QString& message) { m_dialogs->error(this, message); });
    connect(dryRun, &FtpUpload::completed, this, [this, lines] {
        constexpr int kShown = 40;  // a box, not a log: the rest is counted
        // The count line is among the 40 shown; 55 lines give 40 lines plus "... and 15 more".
        QStringList shown = lines->mid(0, kShown);
        if (lines->size() > kShown) {
            shown << QStringLiteral("... and %1 more").arg(lines->size() - kShown);
        }
        m_dialogs->information(this, shown.join(QLatin1Char('\n')));
    });
    connect(dryRun, &FtpUpload::finished, this, [this, dryRun] {
        // Show changes comes back only while Upload is still enabled, so it stays off once an
        // upload has started or the connection has failed.
        dryRun->deleteLater();
        ui->btnShowChanges->setEnabled(ui->btnStart->isEnabled());
    });
    dryRun->start();
}

void TfrmFtpModule::fileStarted(int index, int total, const QString& localPath,
                                const QString& remotePath) {
    const QString local = QDir::toNativeSeparators(localPath);
    ui->lbUploadingFile->setText(local);
    ui->lbUploadingFile->setToolTip(local);
    ui->lbToLocation->setText(remotePath);
    ui->lbToLocation->setToolTip(remotePath);
    ui->lbCounter->setText(QStringLiteral("(%1 of %2)").arg(index).arg(total));
    showPage(QStringLiteral("Uploading"));
}

void TfrmFtpModule::bytesSent(qint64, qint64, qint64 allSent, qint64 allBytes) {
    // The meter restarts whenever the overall total differs from its own, which includes the first
    // call after startClicked set it to zero.
    if (m_meter.total() != allBytes) {
        m_meter.start(allBytes, m_clock.elapsed());
    }
    m_meter.update(allSent, m_clock.elapsed());
    // Progress in thousandths: 512 of 2048 bytes gives 250. A zero total counts as done (1000) and
    // avoids dividing by zero.
    const int permille = allBytes > 0 ? int(allSent * 1000 / allBytes) : 1000;
    ui->pbUpload->setValue(permille);
    ui->lbAmount->setText(FormatAmount(allSent, allBytes));
    ui->lbSpeed->setText(FormatSpeed(m_meter.bytesPerSecond()));
    ui->lbTimeLeft->setText(FormatTimeLeft(m_meter.secondsLeft()));
}

void TfrmFtpModule::uploadCompleted(const QList<FtpEntry>& entries) {
    // The folder as the server now has it; browsing ends with the upload.
    QList<FtpEntry> sorted = entries;
    // The copy is sorted for display. The list stays disabled because the browser gave its client
    // to the upload.
    SortForBrowsing(sorted);
    fillRemoteList(sorted);
    setRemoteEnabled(false);
    m_canClose = true;
    showPage(QStringLiteral("Complete"));
    ui->btnClose->setText(QStringLiteral("Close"));
    ui->btnClose->setFocus();
}

void TfrmFtpModule::reject() {
    // m_canClose is false only between startClicked creating m_upload and the upload's end, so
    // m_upload is set whenever this branch runs. Cancel in the box keeps the window open.
    if (!m_canClose) {
        const auto answer = m_dialogs->message(
            this, UserDialogs::Kind::Confirmation,
            QStringLiteral("Upload is still in progress.\r\nAre you sure you want to exit?"),
            UserDialogs::Buttons::OkCancel);
        if (answer != UserDialogs::Answer::Ok) {
            return;
        }
        // The worker stops and lets go of the server; nothing it still sends reaches this
        // window, which its owner may now destroy.
        m_upload->cancel();
        m_canClose = true;
    }
    QDialog::reject();
}
