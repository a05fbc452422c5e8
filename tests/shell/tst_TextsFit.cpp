// Long translations must not be cut off: in each shipped language every label, button, check box
// and radio button of every window holds its whole text in the platform font, on one line, or
// over several lines for the few labels that wrap.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include "ProjectRig.h"
#include "TestMain.h"
#include "app/AppStartup.h"
#include "ftp/uFtpCreateDirectory.h"
#include "ftp/unitFtp.h"
#include "shell/uWizard.h"

namespace {

// The labels that wrap their text over several lines instead of growing, by window/control.
const QStringList kWrapping = {
    QStringLiteral("frmMain/lblDefaultSettings"),
    QStringLiteral("frmMain/lblDisplayOptions"),
    QStringLiteral("frmMain/lblTextLabels"),
    QStringLiteral("frmFtpSetting/lbDefaultHostDirHints"),
    QStringLiteral("frmFtpSetting/lbTestResult"),
    QStringLiteral("frmFtpModule/lbReason"),
    QStringLiteral("frmFtpModule/lbInitial"),
    QStringLiteral("frmFtpModule/lbFailedText"),
    QStringLiteral("frmFtpModule/lbCompleteText"),
    QStringLiteral("frmPublishUrl/lblPublishedUrl"),
    QStringLiteral("frmFtpCreateDirectory/lblDirectoryName"),
    QStringLiteral("frmPublishing/lbPublishFolder"),
    QStringLiteral("frmPublishing/lbUploadWarning"),
    QStringLiteral("frmPublishing/lbEmbedDescription"),
    QStringLiteral("frmPublishing/lbAdvanceUpload"),
    QStringLiteral("frmPublishing/lbEmbedWizardGuide"),
    QStringLiteral("frmPublishing/lbEmbedWizardUpload"),
    QStringLiteral("frmEmbedWizard/lblCopySymbol"),
    QStringLiteral("frmEmbedWizard/lblSymbolCopied"),
    QStringLiteral("frmEmbedWizard/lblOpenPage"),
    QStringLiteral("frmEmbedWizard/lblPasteSymbol"),
    QStringLiteral("frmEmbedWizard/lblSavePage"),
    QStringLiteral("frmEmbedWizard/lblBrowsePage"),
    QStringLiteral("frmEmbedWizard/lblWillInsert"),
    QStringLiteral("frmEmbedWizard/lblClickProcess"),
    QStringLiteral("frmEmbedWizard/lblPageAdded"),
    QStringLiteral("frmEmbedWizard/lblFinishFilePath"),
    QStringLiteral("frmEmbedWizard/lblUploadFiles"),
    QStringLiteral("frmEmbedWizard/lblSameDirectory"),
    QStringLiteral("frmEmbedWizard/lblSample1Text"),
    QStringLiteral("frmEmbedWizard/lblSample2Text"),
};

// Lets every pending layout run, as the event loop does before the next paint. Nothing else
// runs: the upload window, once shown, would start connecting.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// The window a control belongs to, where a pop-up menu does not count as one.
const QWidget* owningWindow(const QWidget* widget) {
    const QWidget* w = widget;
    while (w != nullptr && !(w->isWindow() && w->windowType() != Qt::Popup)) {
        w = w->parentWidget();
    }
    return w;
}

// The text as drawn: markup gone, and "&" marking a keyboard letter dropped where it does.
QString drawnText(const QString& text, bool markup, bool mnemonic) {
    QString shown = text;
    if (markup) {
        QTextDocument document;
        document.setHtml(text);
        shown = document.toPlainText();
    }
    if (mnemonic) {
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        shown.remove(u'&');
        shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    }
    return shown;
}

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

struct Measure {
    bool measured = false;  // false: the control shows no text
    QString text;
    QSize needed;
    QSize room;
    bool fits() const { return needed.width() <= room.width() && needed.height() <= room.height(); }
};

Measure measureLabel(const QLabel* label) {
    const bool markup = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    const QString text = drawnText(label->text(), markup, label->buddy() != nullptr);
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(label->font());
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    QSize needed;
    if (label->wordWrap()) {
        needed = metrics
                     .boundingRect(QRect(0, 0, room.width(), 100000),
                                   int(label->alignment()) | Qt::TextWordWrap, text)
                     .size();
    } else {
        needed = QSize(widestLine(metrics, text), metrics.height() * int(text.count(u'\n') + 1));
    }
    return {true, text, needed, room.size()};
}

// Push buttons, check boxes and radio buttons: the part of the control the style gives the text.
Measure measureButton(const QAbstractButton* button) {
    const QString text = drawnText(button->text(), false, true);
    if (text.isEmpty()) {
        return {};
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault() || push->isDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (qobject_cast<const QToolButton*>(button) != nullptr) {
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        room = button->rect().adjusted(frame, frame, -frame, -frame);
    }
    const QFontMetrics metrics(button->font());
    int width = metrics.horizontalAdvance(text);
    if (!button->icon().isNull()) {
        width += button->iconSize().width() + 4;
    }
    return {true, text, QSize(width, metrics.height()), room.size()};
}

Measure measure(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return measureLabel(label);
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(widget)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
            return {};  // the text is a name only; the hint says what the button does
        }
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return measureButton(button);
    }
    return {};
}

// What a walk over the windows found.
struct Findings {
    QStringList misfits;     // "window/control: text (needs w x h, has w x h)"
    QStringList wrapping;    // word-wrapping labels found
    QSet<QString> measured;  // controls measured at least once
};

void measureOne(const QWidget* window, const QWidget* widget, Findings& findings) {
    const Measure m = measure(widget);
    if (!m.measured) {
        return;
    }
    const QString name = window->objectName() + u'/' + widget->objectName();
    findings.measured.insert(name);
    if (!m.fits()) {
        findings.misfits << QStringLiteral("%1: \"%2\" (needs %3x%4, has %5x%6)")
                                .arg(name, m.text)
                                .arg(m.needed.width())
                                .arg(m.needed.height())
                                .arg(m.room.width())
                                .arg(m.room.height());
    }
}

// The controls showing now, then each control the window hides until it has something to say
// (a note, an empty folder), shown for a moment as the window shows it.
void measureShown(QWidget* window, Findings& findings) {
    QList<QWidget*> hidden;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (owningWindow(widget) != window) {
            continue;
        }
        if (widget->isVisibleTo(window)) {
            measureOne(window, widget, findings);
        } else if (widget->isHidden() && widget->parentWidget()->isVisibleTo(window) &&
                   measure(widget).measured) {
            hidden << widget;
        }
    }
    for (QWidget* widget : hidden) {
        widget->show();
        settle();
        measureOne(window, widget, findings);
        widget->hide();
        settle();
    }
}

// Every page of every stack (tabs among them) in turn, so hidden pages are measured too.
void measureWindow(QWidget* window, Findings& findings) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (owningWindow(label) == window && label->wordWrap()) {
            findings.wrapping << window->objectName() + u'/' + label->objectName();
        }
    }
    settle();
    measureShown(window, findings);
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        if (owningWindow(stack) != window) {
            continue;
        }
        const int current = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            settle();
            measureShown(window, findings);
        }
        stack->setCurrentIndex(current);
    }
}

}  // namespace

class TestTextsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The test means something only where a real font draws the texts.
    void platformFontIsReal() {
        QVERIFY(!QFontDatabase::families().isEmpty());
        const QFontInfo info(QApplication::font());
        QVERIFY2(QFontDatabase::families().contains(info.family()), qPrintable(info.family()));
        const QFontMetrics metrics(QApplication::font());
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("Wiedergabefortschritt")) >
                metrics.horizontalAdvance(QStringLiteral("Pause")) * 3);
    }

    void everyTextFits_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("English");
        QTest::newRow("de") << QStringLiteral("Deutsch");
        QTest::newRow("fr") << QStringLiteral("Fran\u00e7ais");
        QTest::newRow("es") << QStringLiteral("Espa\u00f1ol");
    }
    void everyTextFits() {
        QFETCH(QString, language);
        ProjectRig rig(false);
        TfrmMain* main = rig.window.get();
        CreateAppDialogs(main);
        // Dialogs made for one showing: they take the language when they are first shown.
        new TfrmWizard(rig.dialogs, WizardActions{}, main);
        new TfrmFtpCreateDirectory(main->findChild<TfrmFtpModule*>());
        main->show();
        rig.newProject();
        QAction* item = nullptr;
        for (QAction* candidate : main->findChild<QMenu*>(QStringLiteral("miLang"))->actions()) {
            item = candidate->text() == language ? candidate : item;
        }
        QVERIFY(item);
        item->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Findings findings;
        measureWindow(main, findings);
        for (QDialog* dialog : main->findChildren<QDialog*>()) {
            dialog->show();
            measureWindow(dialog, findings);
            dialog->hide();
        }
        findings.misfits.removeDuplicates();
        QVERIFY2(findings.misfits.isEmpty(), qPrintable(findings.misfits.join(u'\n')));
        // Every other control holds its text on one line.
        const QSet<QString> wrapping(findings.wrapping.cbegin(), findings.wrapping.cend());
        const QSet<QString> table(kWrapping.cbegin(), kWrapping.cend());
        QVERIFY2(wrapping == table,
                 qPrintable(QStringLiteral(
                                "wrapping, not in the table: %1; in the table, not wrapping: %2")
                                .arg(QStringList((wrapping - table).values()).join(u' '),
                                     QStringList((table - wrapping).values()).join(u' '))));
        qInfo("%d controls measured", int(findings.measured.size()));
        QVERIFY2(findings.measured.size() > 200,
                 qPrintable(QString::number(findings.measured.size())));
    }
};

BREL_TEST_MAIN(TestTextsFit)
#include "tst_TextsFit.moc"
