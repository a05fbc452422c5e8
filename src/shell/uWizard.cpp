/*
 * Runs the start dialog, which only decides which of the main window's commands to run, through
 * the WizardActions callbacks it was given. The constructor paints the side picture, hides the
 * loading panel and wires the controls. The radio buttons, and the two description labels through
 * eventFilter, drive updateControls, which enables Next only when the chosen path can go on.
 * Browse fills the combo box. Next either runs the New callback or checks that the chosen file
 * exists and runs the open callback, then accepts. Exit runs its callback and ends with
 * ExitResult. Any callback left empty is skipped.
 */
#include "shell/uWizard.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/AppTitle.h"
#include "platform/UserDialogs.h"
#include "ui_uWizard.h"

namespace {

// The dialog is fixed at this size, and the side picture takes its height from it.
const QSize kClientSize(596, 387);
const QColor kPanelColour(233, 233, 233);
const QColor kChoicesColour(249, 249, 249);

// Only the Window role changes; autoFillBackground is what makes a plain widget paint that colour
// at all.
void fillWith(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The head is tilted 20 degrees about its own centre. save/restore keeps that rotation off the
// stem, which stands upright from the head's right side. Example: head (34,40), stem 30 gives the
// rectangle x 41 to 43.5, y 10 to 40.
void drawNote(QPainter& p, const QPointF& head, qreal stem) {
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 9, 6.5);
    p.restore();
    p.drawRect(QRectF(head.x() + 7, head.y() - stem, 2.5, stem));
}

// The picture down the left side: a record and a few notes on a dusk gradient, with the
// program's name at the foot.
QPixmap wizardPicture(const QSize& size) {
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient dusk(0, 0, 0, size.height());
    dusk.setColorAt(0, QColor(28, 44, 92));
    dusk.setColorAt(1, QColor(92, 40, 112));
    p.fillRect(picture.rect(), dusk);

    // The record sits at 36% of the height. For the 185 by 387 picture, that is the centre (92.5,
    // about 139.3).
    const QPointF centre(size.width() / 2.0, size.height() * 0.36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 18, 28));
    p.drawEllipse(centre, 64, 64);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.setBrush(Qt::NoBrush);
    // Faint grooves at radii 30, 37, 44, 51 and 58, between the label (22) and the record's edge
    // (64).
    for (int r = 30; r <= 58; r += 7) {
        p.drawEllipse(centre, r, r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 160, 48));
    p.drawEllipse(centre, 22, 22);
    p.setBrush(QColor(16, 18, 28));
    p.drawEllipse(centre, 3, 3);

    p.setBrush(QColor(255, 255, 255, 210));
    drawNote(p, QPointF(34, 40), 30);
    drawNote(p, QPointF(146, 218), 34);
    drawNote(p, QPointF(126, 228), 28);
    // A beam across the tops of the two stems of the notes at x 126 and 146. Their stems start at
    // x 133 and 153, so the beam runs from x 133.5 to 155.5.
    p.drawRect(QRectF(133.5, 198, 22, 4));

    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(Qt::white);
    // The box is 90 pixels high and ends 20 pixels above the bottom. With bottom alignment and
    // word wrap, a long title grows upward.
    const QRect text(12, size.height() - 110, size.width() - 24, 90);
    p.drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, ApplicationTitle());
    return picture;
}

}  // namespace

TfrmWizard::TfrmWizard(UserDialogs& dialogs, WizardActions actions, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmWizard>()),
      m_dialogs(dialogs),
      m_actions(std::move(actions)) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmWizard"));
    setFixedSize(kClientSize);
    fillWith(ui->pnlWizard, kPanelColour);
    fillWith(ui->pnlChoices, kChoicesColour);
    // The picture is 185 pixels wide and as tall as the dialog.
    ui->imgWizard->setPixmap(wizardPicture(QSize(185, kClientSize.height())));
    ui->lblRecent->hide();
    // The loading panel keeps its room while hidden, so showing it moves nothing.
    QSizePolicy keepRoom = ui->pnlProgress->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    ui->pnlProgress->setSizePolicy(keepRoom);
    ui->pnlProgress->hide();
    // The filters let eventFilter see clicks on the two description labels.
    ui->lblNew->installEventFilter(this);
    ui->lblLoad->installEventFilter(this);

    // Every way of choosing (mouse, arrow keys, accelerator, description) toggles radLoad.
    connect(ui->radLoad, &QRadioButton::toggled, this, &TfrmWizard::updateControls);
    connect(ui->cmbRecent, &QComboBox::currentTextChanged, this, &TfrmWizard::recentTextChanged);
    connect(ui->sbtnOpen, &QToolButton::clicked, this, &TfrmWizard::browse);
    connect(ui->bbtnNext, &QPushButton::clicked, this, &TfrmWizard::next);
    connect(ui->bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bbtnClose, &QPushButton::clicked, this, &TfrmWizard::exitApplication);
    // Run once here so that the buttons match the starting radio state before any signal fires.
    updateControls();
}

TfrmWizard::~TfrmWizard() = default;

QComboBox* TfrmWizard::recentCombo() const {
    return ui->cmbRecent;
}

void TfrmWizard::showEvent(QShowEvent* event) {
    // The list arrives with its last entry selected; the wizard offers the most recent one.
    if (!m_shownBefore && ui->cmbRecent->count() > 0) {
        ui->cmbRecent->setCurrentIndex(0);
    }
    m_shownBefore = true;
    QDialog::showEvent(event);
}

// The two descriptions under the choices act as part of their radio buttons.
bool TfrmWizard::eventFilter(QObject* watched, QEvent* event) {
    // A release counts only for the left button and only inside the label, like a button click.
    // The event is still passed on, not consumed.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QWidget*>(watched);
        const bool clicked = mouse->button() == Qt::LeftButton &&
                             label->rect().contains(mouse->position().toPoint());
        if (clicked && watched == ui->lblNew) {
            ui->radNew->setChecked(true);
        } else if (clicked && watched == ui->lblLoad) {
            ui->radLoad->setChecked(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmWizard::recentTextChanged(const QString& text) {
    // The tooltip and the label show the full path, which may not fit in the combo box. Next is
    // then rechecked because the text may now be blank.
    ui->cmbRecent->setToolTip(text);
    ui->lblRecent->setText(text);
    updateControls();
}

void TfrmWizard::updateControls() {
    const bool load = ui->radLoad->isChecked();
    ui->cmbRecent->setEnabled(load);
    ui->sbtnOpen->setEnabled(load);
    // New can always go on, while Load needs text that is not blank. Example: "  " trims to empty,
    // so Next is disabled.
    ui->bbtnNext->setEnabled(!load || !ui->cmbRecent->currentText().trimmed().isEmpty());
}

// With no callback, or a cancelled file dialog, nothing changes. A chosen path also switches to
// Load, and that toggle updates the controls.
void TfrmWizard::browse() {
    if (!m_actions.chooseProjectFile) {
        return;
    }
    const QString path = m_actions.chooseProjectFile();
    if (path.isEmpty()) {
        return;
    }
    ui->cmbRecent->setEditText(path);
    ui->lblRecent->setText(path);
    ui->radLoad->setChecked(true);
}

void TfrmWizard::next() {
    if (ui->radLoad->isChecked()) {
        loadChosenProject();
        return;
    }
    // The wizard has done its part once New has run, even when New made no project (the user
    // cancelled the gallery or the save prompt).
    if (m_actions.startNewProject) {
        m_actions.startNewProject();
    }
    accept();
}

// A missing file shows an error and leaves the wizard open for another choice.
void TfrmWizard::loadChosenProject() {
    const QString path = ui->cmbRecent->currentText();
    ui->lblRecent->setText(path);
    if (!QFileInfo(path).isFile()) {
        m_dialogs.error(this, QStringLiteral("The project file you selected does not exist"));
        return;
    }
    ui->pnlProgress->show();
    // Opening runs on this thread: draw the panel now, before the work starts.
    ui->pnlProgress->repaint();
    if (m_actions.openRecent) {
        m_actions.openRecent(path);
    }
    // The wizard is accepted whatever the open callback did, because the callback reports nothing
    // back.
    ui->pnlProgress->hide();
    accept();
}

// The callback runs first, then done(ExitResult), so the caller can tell Exit from Cancel.
void TfrmWizard::exitApplication() {
    if (m_actions.exitApplication) {
        m_actions.exitApplication();
    }
    done(ExitResult);
}
