/*
 * Edits the saved FTP settings in a dialog and tests a connection with them. execFor() fills the
 * fields from AppSettings, runs the dialog, and writes the fields back only when OK has passed the
 * host and port checks. The protocol combo drives the port hint, the default port and which fields
 * are enabled, while m_protocol remembers the previous choice. Connection tests run on a pool
 * thread and report through a QFutureWatcher. m_testGeneration lets only the newest test touch the
 * dialog, and an accepted server identity starts the test again.
 */
#include "ftp/uFtpSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "app/AppSettings.h"
#include "ftp/FtpUpload.h"
#include "ftp/ServerTrust.h"
#include "platform/FtpClient.h"
#include "ui_uFtpSetting.h"

namespace {

const QString kActive = QStringLiteral("active");
const QString kPassive = QStringLiteral("passive");
const QString kFailureStyle = QStringLiteral("color: #ff0000;");
const QString kSuccessStyle = QStringLiteral("color: #008000;");

}  // namespace

TfrmFtpSetting::TfrmFtpSetting(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmFtpSetting>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmFtpSetting"));
    ui->lbDetectHostDirectory->hide();
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmFtpSetting::okClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bbTestConnection, &QPushButton::clicked, this,
            &TfrmFtpSetting::testConnectionClicked);
    connect(ui->cbProtocol, &QComboBox::currentIndexChanged, this,
            &TfrmFtpSetting::protocolChanged);
    connect(ui->btnSshKey, &QPushButton::clicked, this, &TfrmFtpSetting::chooseSshKey);
}

TfrmFtpSetting::~TfrmFtpSetting() = default;

void TfrmFtpSetting::setDialogs(UserDialogs* dialogs) {
    // A null argument falls back to the built-in m_qtDialogs.
    m_dialogs = dialogs != nullptr ? dialogs : &m_qtDialogs;
}

bool TfrmFtpSetting::execFor(AppSettings& settings) {
    fillFrom(settings);
    if (exec() != QDialog::Accepted) {
        return false;
    }
    // Only an accepted dialog writes back; Cancel leaves the settings as they were.
    storeInto(settings);
    return true;
}

void TfrmFtpSetting::fillFrom(const AppSettings& settings) {
    ui->edFtpHost->setText(settings.defFtpHost);
    ui->edLogin->setText(settings.defFtpUser);
    ui->medPasswd->setText(settings.defFtpPass);
    ui->edDefHostDir->setText(settings.defFtpDir);
    ui->edFtpPort->setText(settings.defFtpPort);
    ui->edSshKey->setText(settings.defFtpKeyFile);
    // m_protocol is set before the combo, so showProtocol() and a later protocolChanged() compare
    // against the stored protocol.
    m_protocol = ProtocolFromKey(settings.defFtpProtocol);
    {
        const QSignalBlocker quiet(ui->cbProtocol);  // the stored port stays as it is
        ui->cbProtocol->setCurrentIndex(int(m_protocol));
    }
    showProtocol();
    // Any stored mode other than "active", an empty one included, selects passive.
    if (settings.defTransferMode == kActive) {
        ui->rbTransferModeActive->setChecked(true);
    } else {
        ui->rbTransferModePassive->setChecked(true);
    }
    ui->lbTestResult->clear();
    // A note left from a test before an earlier Cancel would claim a stored value was detected.
    ui->lbDetectHostDirectory->hide();
    // A test still running from an earlier opening must not write into this one.
    ++m_testGeneration;
    ui->bbTestConnection->setEnabled(true);
    unsetCursor();
}

void TfrmFtpSetting::storeInto(AppSettings& settings) const {
    settings.defFtpHost = ui->edFtpHost->text();
    settings.defFtpUser = ui->edLogin->text();
    settings.defFtpPass = ui->medPasswd->text();
    settings.defFtpDir = ui->edDefHostDir->text();
    settings.defFtpPort = ui->edFtpPort->text();
    // The key file is stored whatever the protocol, and it alone is trimmed; the other fields are
    // stored as typed.
    settings.defTransferMode = ui->rbTransferModeActive->isChecked() ? kActive : kPassive;
    settings.defFtpProtocol = ProtocolKey(FtpProtocol(ui->cbProtocol->currentIndex()));
    settings.defFtpKeyFile = ui->edSshKey->text().trimmed();
}

void TfrmFtpSetting::chooseSshKey() {
    const QString current = ui->edSshKey->text().trimmed();
    const QString start =
        current.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh") : QFileInfo(current).path();
    const QString chosen = m_dialogs->openFile(this, QStringLiteral("SSH Key"), start,
                                               QStringLiteral("All files (*)"));
    if (!chosen.isEmpty()) {
        ui->edSshKey->setText(QDir::toNativeSeparators(chosen));
    }
}

// The port follows the protocol while it holds the other protocol's default or nothing; a port
// the user chose stays.
void TfrmFtpSetting::protocolChanged(int index) {
    const FtpProtocol chosen = FtpProtocol(index);
    const QString port = ui->edFtpPort->text().trimmed();
    // For example, switching from FTP to SFTP turns port "21" or an empty port into "22", while
    // "2121" stays. m_protocol is updated only afterwards, because this test needs the protocol
    // being left.
    if (port.isEmpty() || port == QString::number(DefaultPort(m_protocol))) {
        ui->edFtpPort->setText(QString::number(DefaultPort(chosen)));
    }
    m_protocol = chosen;
    showProtocol();
}

void TfrmFtpSetting::showProtocol() {
    const bool sftp = m_protocol == FtpProtocol::Sftp;
    ui->lbFtpPortHints->setText(sftp ? QStringLiteral("(Default SFTP port 22)")
                                     : QStringLiteral("(Default ftp port 21)"));
    // SFTP has no separate data connections, and only SFTP logs in by key.
    ui->rbTransferModeActive->setEnabled(!sftp);
    ui->rbTransferModePassive->setEnabled(!sftp);
    ui->edSshKey->setEnabled(sftp);
    ui->btnSshKey->setEnabled(sftp);
}

void TfrmFtpSetting::inform(const QString& text) {
    m_dialogs->message(this, UserDialogs::Kind::Information, text, UserDialogs::Buttons::Ok);
}

bool TfrmFtpSetting::hostAccepted() {
    const QString host = ui->edFtpHost->text().toLower();
    if (host.contains(QLatin1String("http://")) || host.contains(QLatin1String("ftp://"))) {
        inform(QStringLiteral("Please do not fill in any http:// or ftp:// in Ftp Host"));
        return false;
    }
    return true;
}

void TfrmFtpSetting::okClicked() {
    if (!hostAccepted()) {
        return;
    }
    bool isNumber = false;
    // The parse is base 10, so an empty field or "21a" is not a number. "0" and "70000" fail the
    // range check below.
    const int port = ui->edFtpPort->text().toInt(&isNumber, 10);
    if (!isNumber) {
        inform(QStringLiteral("This is not a valid ftp port number"));
        return;
    }
    if (port <= 0 || port > 65535) {
        inform(QStringLiteral("The ftp port should be a number in between 1 - 65535"));
        return;
    }
    accept();
}

// The test runs on a pool thread, so that a slow or dead server never freezes the dialog; its
// own time-outs bound it. The host directory, when one is typed, must open on the server, as
// the upload window will open it.
void TfrmFtpSetting::testConnectionClicked() {
    if (!hostAccepted()) {
        return;
    }
    ui->lbTestResult->clear();
    ui->lbDetectHostDirectory->hide();
    FtpSettings settings;
    settings.host = ui->edFtpHost->text();
    settings.login = ui->edLogin->text();
    settings.password = ui->medPasswd->text();
    settings.portText = ui->edFtpPort->text();
    settings.transferMode = ui->rbTransferModePassive->isChecked() ? kPassive : kActive;
    settings.protocol = FtpProtocol(ui->cbProtocol->currentIndex());
    if (settings.protocol == FtpProtocol::Sftp) {
        settings.sshKeyFile = ui->edSshKey->text().trimmed();
    }
    settings.trustFile = m_trustFile;
    const QString hostDirectory = ui->edDefHostDir->text();
    // An empty host directory passes an empty folder; otherwise RemoteStartFolder gives the path
    // the upload window will open.
    const QString folder = hostDirectory.isEmpty() ? QString() : RemoteStartFolder(hostDirectory);
    // Each test takes a new generation. A finish whose generation is no longer current, after a
    // newer test or a fresh fillFrom(), only schedules its watcher for deletion.
    const int generation = ++m_testGeneration;
    ui->bbTestConnection->setEnabled(false);
    setCursor(Qt::BusyCursor);
    using Test = FtpClient::ConnectionTest;
    auto* watcher = new QFutureWatcher<Test>(this);
    connect(watcher, &QFutureWatcher<Test>::finished, this, [this, watcher, generation, settings] {
        watcher->deleteLater();
        if (generation != m_testGeneration) {
            return;
        }
        ui->bbTestConnection->setEnabled(true);
        unsetCursor();
        const Test outcome = watcher->result();
        showTestResult(outcome.entryFolder);
        // Asked once: after a yes the test runs again with the server trusted.
        if (ConfirmServerIdentity(*m_dialogs, this, settings, outcome.issue, outcome.presented,
                                  outcome.entryFolder.message())) {
            // The rerun reads the fields again and takes a new generation of its own.
            testConnectionClicked();
        }
    });
    watcher->setFuture(QtConcurrent::run(
        [settings, folder] { return FtpClient::testConnection(settings, {}, folder); }));
}

void TfrmFtpSetting::showTestResult(const ResultOf<QString>& loginFolder) {
    if (!loginFolder) {
        ui->lbTestResult->setStyleSheet(kFailureStyle);
        ui->lbTestResult->setText(loginFolder.message());
        return;
    }
    if (ui->edDefHostDir->text().isEmpty()) {
        // A detected folder fills only an empty field, and the note shows that it was detected; a
        // folder the user typed is never replaced.
        ui->edDefHostDir->setText(loginFolder.value());
        ui->lbDetectHostDirectory->show();
    }
    ui->lbTestResult->setStyleSheet(kSuccessStyle);
    ui->lbTestResult->setText(QStringLiteral("Connected to your server successfully!"));
}
