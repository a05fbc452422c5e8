#include "ftp/uFtpSetting.h"

#include <QApplication>

#include "app/AppSettings.h"
#include "platform/FtpClient.h"
#include "ui_uFtpSetting.h"

namespace {

const QString kActive = QStringLiteral("active");
const QString kPassive = QStringLiteral("passive");

// Shows the wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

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
}

TfrmFtpSetting::~TfrmFtpSetting() = default;

void TfrmFtpSetting::setDialogs(UserDialogs* dialogs) {
    m_dialogs = dialogs != nullptr ? dialogs : &m_qtDialogs;
}

bool TfrmFtpSetting::execFor(AppSettings& settings) {
    fillFrom(settings);
    if (exec() != QDialog::Accepted) {
        return false;
    }
    storeInto(settings);
    return true;
}

void TfrmFtpSetting::fillFrom(const AppSettings& settings) {
    ui->edFtpHost->setText(settings.defFtpHost);
    ui->edLogin->setText(settings.defFtpUser);
    ui->medPasswd->setText(settings.defFtpPass);
    ui->edDefHostDir->setText(settings.defFtpDir);
    ui->edFtpPort->setText(settings.defFtpPort);
    if (settings.defTransferMode == kActive) {
        ui->rbTransferModeActive->setChecked(true);
    } else {
        ui->rbTransferModePassive->setChecked(true);
    }
    ui->lbTestResult->clear();
    // A note left from a test before an earlier Cancel would claim a stored value was detected.
    ui->lbDetectHostDirectory->hide();
}

void TfrmFtpSetting::storeInto(AppSettings& settings) const {
    settings.defFtpHost = ui->edFtpHost->text();
    settings.defFtpUser = ui->edLogin->text();
    settings.defFtpPass = ui->medPasswd->text();
    settings.defFtpDir = ui->edDefHostDir->text();
    settings.defFtpPort = ui->edFtpPort->text();
    settings.defTransferMode = ui->rbTransferModeActive->isChecked() ? kActive : kPassive;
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

// Runs on the window's thread: the only worker thread of the program belongs to the upload. The
// client's time-outs bound the wait; the wait cursor shows it.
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
    QString loginFolder;
    Result result = Result::success();
    {
        const WaitCursor waiting;
        result = FtpClient::testConnection(settings, &loginFolder);
    }
    if (!result) {
        ui->lbTestResult->setText(result.message());
        return;
    }
    if (ui->edDefHostDir->text().isEmpty()) {
        ui->edDefHostDir->setText(loginFolder);
        ui->lbDetectHostDirectory->show();
    }
    ui->lbTestResult->setText(QStringLiteral("Connected to your server successfully!"));
}
