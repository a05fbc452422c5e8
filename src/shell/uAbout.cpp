/*
 * Builds the About dialog from its designed form. The caption and the product-name label carry a
 * "%s" that filled() replaces with the application title, and the version label is filled from
 * kVersion in the same way. The name is shown bold and larger, the picture is painted in code, and
 * the window is forced to a white background.
 */
#include "shell/uAbout.h"

#include <QPainter>
#include <QPixmap>

#include "app/AppTitle.h"
#include "ui_uAbout.h"

namespace {

const QString kVersion = QStringLiteral("4.10");

// Every "%s" is replaced, and a text with none comes back unchanged; `format` is a copy, so the
// caller's string is left as it was.
QString filled(QString format, const QString& value) {
    return format.replace(QStringLiteral("%s"), value);
}

// The program's picture: a record with a note on it.
QPixmap aboutPicture() {
    // The pixmap starts out transparent, so the corners outside the outer disc show the white
    // window behind them.
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 44, 60));
    p.drawEllipse(QPointF(48, 48), 44, 44);
    p.setBrush(QColor(48, 96, 192));
    p.drawEllipse(QPointF(48, 48), 18, 18);
    p.setPen(QPen(QColor(255, 255, 255), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(52, 36, 52, 56);
    p.drawLine(52, 36, 60, 40);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(47, 57), 5, 4);
    return picture;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmAbout>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(filled(windowTitle(), ApplicationTitle()));
    // Without auto-fill the white Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    QFont nameFont = ui->lblProductName->font();
    nameFont.setBold(true);
    // For example, a 9 pt font becomes 11.7 pt.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    ui->lblProductName->setFont(nameFont);
    ui->lblProductName->setText(filled(ui->lblProductName->text(), ApplicationTitle()));
    ui->lblVersion->setText(filled(ui->lblVersion->text(), kVersion));
    ui->imgAbout->setPixmap(aboutPicture());
    // The program has no web site of its own: the user guide ships with it (Help menu).
    ui->lblWebAddress->hide();
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmAbout::~TfrmAbout() = default;
