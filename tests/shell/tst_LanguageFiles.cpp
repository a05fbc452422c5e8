// The shipped language files: English repeats the design texts of the windows it names, and
// every other language has every text English has, with the same controls and children.
#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

#include <cstring>

#include <pugixml.hpp>

#include "TestEnvironment.h"
#include "TestMain.h"

namespace {

// Base folder of the shipped language files. It ends in a slash so that a code and a file name can
// be appended directly, as in kLangDir + "de" + "/lang.xml".
const QString kLangDir = QStringLiteral(BREL_DATA_DIR "/lang/");

// One control's entry as a language file holds it. The text and hint are empty when the element is
// missing, so "no hint" and "empty hint" read the same.
struct Entry {
    QStringList children;  // element names inside a control entry, in order
    QString text;
    QString hint;
};

// The whole file is read first. An empty or unreadable file fails here before pugixml sees it, so
// a missing file counts as a failed load rather than an empty document.
bool load(pugi::xml_document& doc, const QString& path) {
    const QByteArray bytes = readAll(path);
    return !bytes.isEmpty() && doc.load_buffer(bytes.constData(), size_t(bytes.size()));
}

// A null node gives pugixml's empty text, so a missing <text> or <hint> child comes back as an
// empty QString.
QString textOf(pugi::xml_node node) {
    return QString::fromUtf8(node.text().get());
}

// The join and the steps Undo and Redo name, by English name, of a language file.
struct UndoSteps {
    // Must hold both %1 and %2 in every language.
    QString join;
    // Names in file order, duplicates kept. The map is keyed by name, so a repeated name keeps
    // only its last text.
    QStringList names;
    QMap<QString, QString> texts;
};

// An unloadable file gives empty steps, and the name comparison in the test then fails. A missing
// undosteps section reads through null pugixml nodes as an empty join with no steps.
UndoSteps undoStepsOf(const QString& code) {
    UndoSteps steps;
    pugi::xml_document doc;
    if (!load(doc, kLangDir + code + QStringLiteral("/lang.xml"))) {
        return steps;
    }
    const pugi::xml_node section = doc.child("lang").child("undosteps");
    steps.join = QString::fromUtf8(section.attribute("join").value());
    for (pugi::xml_node step : section.children("step")) {
        const QString name = QString::fromUtf8(step.attribute("name").value());
        steps.names << name;
        steps.texts.insert(name, textOf(step));
    }
    return steps;
}

// "caption:frmX" and "frmX/control" keys of a language file.
QMap<QString, Entry> entriesOf(const QString& code) {
    // Keys are "application", "caption:" plus window, and window + "/" + control. Names come from
    // the first attribute, whatever it is called. QMap sorts its keys, so comparing keys() of two
    // files compares their sets in any order; a duplicated key keeps its last entry.
    QMap<QString, Entry> entries;
    pugi::xml_document doc;
    if (!load(doc, kLangDir + code + QStringLiteral("/lang.xml"))) {
        return entries;
    }
    const pugi::xml_node lang = doc.child("lang");
    entries.insert(
        QStringLiteral("application"),
        {{}, QString::fromUtf8(lang.child("application").first_attribute().value()), {}});
    // Every child node counts as a caption, whatever its element name.
    for (pugi::xml_node caption : lang.child("formcaptions").children()) {
        entries.insert(
            QStringLiteral("caption:") + QString::fromUtf8(caption.first_attribute().value()),
            {{}, textOf(caption), {}});
    }
    for (pugi::xml_node form : lang.children("form")) {
        const QString window = QString::fromUtf8(form.first_attribute().value());
        // Every child of a form counts as a control. For example, <c
        // n="btnGo"><text>Go</text><hint>H</hint></c> in a form whose first attribute is frmMain
        // gives the key "frmMain/btnGo" with children {"text", "hint"}.
        for (pugi::xml_node control : form.children()) {
            Entry entry;
            for (pugi::xml_node child : control.children()) {
                entry.children << QString::fromUtf8(child.name());
            }
            // child() takes the first <text> and the first <hint>, even when more follow.
            entry.text = textOf(control.child("text"));
            entry.hint = textOf(control.child("hint"));
            entries.insert(
                window + QLatin1Char('/') + QString::fromUtf8(control.first_attribute().value()),
                entry);
        }
    }
    return entries;
}

// A single "&" marks the keyboard letter; "&&" is a plain ampersand.
bool hasMnemonic(QString text) {
    // The text is taken by value, so removing "&&" leaves the caller's string alone. "Save &&
    // &Quit" becomes "Save  &Quit" and is true; "A && B" is false; "&&&X" leaves "&X" and is true.
    return text.remove(QStringLiteral("&&")).contains(u'&');
}

// The Designer form whose top widget is `T` + window name.
QString formFile(const QString& window) {
    // Each call walks every .ui file under the source tree again and returns the first match, or
    // an empty path if none. The match is on raw text: for frmMain it looks for
    // class="QMainWindow" or class="QDialog" directly followed by name="TfrmMain">. Forms with any
    // other top class are never found.
    QDirIterator it(QStringLiteral(BREL_DATA_DIR "/../src"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray top = QByteArray(QByteArray("\" name=\"T") + window.toUtf8() + "\">");
        const QByteArray form = readAll(path);
        if (form.contains(QByteArray(QByteArray("class=\"QDialog") + top)) ||
            form.contains(QByteArray(QByteArray("class=\"QMainWindow") + top))) {
            return path;
        }
    }
    return {};
}

// Returns the <string> of the first direct child of the given element kind whose name attribute
// matches. It returns empty if there is none, so an absent toolTip matches an entry without a
// hint.
QString designText(pugi::xml_node widget, const char* kind, const char* name) {
    for (pugi::xml_node node : widget.children(kind)) {
        if (std::strcmp(node.attribute("name").value(), name) == 0) {
            return QString::fromUtf8(node.child("string").text().get());
        }
    }
    return {};
}

}  // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Applying English must change nothing the user sees: each entry repeats its design text.
    void englishRepeatsDesignTexts() {
        const QMap<QString, Entry> english = entriesOf(QStringLiteral("en"));
        // A lower bound keeps an empty or truncated file from passing with nothing checked.
        QVERIFY(english.size() > 100);
        int checked = 0;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const QString key = it.key();
            if (key == QStringLiteral("application") || key == QStringLiteral("caption:frmMain")) {
                continue;
            }
            const bool caption = key.startsWith(QStringLiteral("caption:"));
            // "caption:" is 8 characters, so mid(8) is the window name. For a control key, the
            // window is the part before the first slash.
            const QString window = caption ? key.mid(8) : key.section(u'/', 0, 0);
            const QString path = formFile(window);
            QVERIFY2(!path.isEmpty(), qPrintable(key));
            pugi::xml_document form;
            QVERIFY(load(form, path));
            if (caption) {
                // A caption is compared with the windowTitle property of the form's top widget.
                QCOMPARE(designText(form.child("ui").child("widget"), "property", "windowTitle"),
                         it->text);
                ++checked;
                continue;
            }
            // Everything after the first slash is the control name.
            const QByteArray name = key.section(u'/', 1).toUtf8();
            // Searches the whole form depth-first for a widget or action element with that name.
            // The first match wins.
            const pugi::xml_node widget = form.find_node([&](pugi::xml_node n) {
                return std::strcmp(n.attribute("name").value(), name.constData()) == 0 &&
                       (std::strcmp(n.name(), "widget") == 0 ||
                        std::strcmp(n.name(), "action") == 0);
            });
            if (!widget) {
                // The pop-up menus, the Edit menu with Undo and Redo, and Check Songs are built
                // in code; the window tests check them.
                QVERIFY2(name.startsWith("pmi") || name == "mnEdit" || name == "miUndo" ||
                             name == "miRedo" || name == "miSongCheck",
                         name.constData());
                continue;
            }
            // Tried in order, and the first non-empty one wins: the tab title attribute, the text
            // property, then the title property.
            QString design = designText(widget, "attribute", "title");  // a tab page's tab text
            if (design.isEmpty()) {
                design = designText(widget, "property", "text");
            }
            if (design.isEmpty()) {
                design = designText(widget, "property", "title");
            }
            QCOMPARE(it->text, design);
            // The hint must equal the toolTip exactly, so an entry without a hint needs a control
            // without a tooltip.
            QCOMPARE(it->hint, designText(widget, "property", "toolTip"));
            ++checked;
        }
        // Counts only entries compared with a form, not those skipped as built in code.
        QVERIFY(checked > 100);
    }

    void everyLanguageHasEveryEnglishText_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("German") << QStringLiteral("de");
        QTest::newRow("French") << QStringLiteral("fr");
        QTest::newRow("Spanish") << QStringLiteral("es");
    }
    void everyLanguageHasEveryEnglishText() {
        QFETCH(QString, code);
        // Both maps are sorted, so equal key lists mean the same windows and controls.
        const QMap<QString, Entry> english = entriesOf(QStringLiteral("en"));
        const QMap<QString, Entry> translated = entriesOf(code);
        QCOMPARE(translated.keys(), english.keys());
        int same = 0;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const Entry& ours = translated[it.key()];
            const QByteArray where = it.key().toUtf8();
            // Children are compared in order, so element names, their count and their sequence
            // must all match.
            QVERIFY2(ours.children == it->children, where.constData());
            QVERIFY2(ours.text.isEmpty() == it->text.isEmpty(), where.constData());
            QVERIFY2(ours.hint.isEmpty() == it->hint.isEmpty(), where.constData());
            // A translation keeps a keyboard letter exactly where English has one, and adds none
            // elsewhere.
            QVERIFY2(hasMnemonic(ours.text) == hasMnemonic(it->text), where.constData());
            same += ours.text == it->text ? 1 : 0;
        }
        // Names, "OK" and the like stay; a file that is mostly English is not a translation.
        QVERIFY2(same * 10 < english.size(), qPrintable(QString::number(same)));
    }

    // Every language names every step English names, each in its own words, and joins the verb
    // and the step; English names each step by its own name.
    void everyLanguageNamesEveryUndoStep_data() {
        QTest::addColumn<QString>("code");
        // Each row is named by its language code.
        for (const char* code : {"en", "de", "fr", "es"}) {
            QTest::newRow(code) << QString::fromLatin1(code);
        }
    }
    void everyLanguageNamesEveryUndoStep() {
        QFETCH(QString, code);
        const UndoSteps english = undoStepsOf(QStringLiteral("en"));
        const UndoSteps ours = undoStepsOf(code);
        // A floor of 15 keeps a truncated English section from passing.
        QVERIFY(english.names.size() >= 15);
        // Same names, in the same order, as English.
        QCOMPARE(ours.names, english.names);
        QVERIFY2(
            ours.join.contains(QStringLiteral("%1")) && ours.join.contains(QStringLiteral("%2")),
            qPrintable(ours.join));
        for (const QString& name : english.names) {
            const QString text = ours.texts.value(name);
            // A step's text is used inside the join, so it must be non-empty and carry no keyboard
            // letter.
            QVERIFY2(!text.isEmpty() && !hasMnemonic(text), qPrintable(name));
            if (code == QStringLiteral("en")) {
                QCOMPARE(text, name);
            } else {
                QVERIFY2(text != name, qPrintable(name));
            }
        }
    }

    void placeholderMoviesInEveryLanguage_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"en", "de", "fr", "es"}) {
            QTest::newRow(code) << QString::fromLatin1(code);
        }
    }
    void placeholderMoviesInEveryLanguage() {
        QFETCH(QString, code);
        for (const QString& movie :
             {QStringLiteral("no_project.swf"), QStringLiteral("no_swf.swf")}) {
            const QString text = QString::fromUtf8(readAll(kLangDir + code + u'/' + movie));
            // Each movie file declares its own language in the html lang attribute.
            QVERIFY2(text.contains(QStringLiteral("<html lang=\"") + code + u'"'),
                     qPrintable(movie));
            if (code == QStringLiteral("en")) {
                continue;
            }
            // Only the words differ from the English movie.
            static const QRegularExpression words(QStringLiteral(">([^<>]*\\w[^<>]*)<"));
            const QString english =
                QString::fromUtf8(readAll(kLangDir + QStringLiteral("en/") + movie));
            auto wordsOf = [](const QString& html) {
                QStringList found;
                for (const auto& m : words.globalMatch(html)) {
                    found << m.captured(1).trimmed();
                }
                return found;
            };
            const QStringList ours = wordsOf(text);
            const QStringList theirs = wordsOf(english);
            // The same number of runs means both files hold the same text slots.
            QCOMPARE(ours.size(), theirs.size());
            for (int i = 0; i < ours.size(); ++i) {
                if (!theirs[i].contains(u'{')) {  // style sheet text is the same
                    QVERIFY2(ours[i] != theirs[i], qPrintable(ours[i]));
                }
            }
            // Each word run is removed from both files and the lang code is mapped back to en, so
            // only the markup is left to compare. For example, <p>Hallo</p> and <p>Hello</p> both
            // become <p></p>.
            QString stripped = text;
            QString englishStripped = english;
            for (int i = 0; i < ours.size(); ++i) {
                stripped.replace(ours[i], QString());
                englishStripped.replace(theirs[i], QString());
            }
            stripped.replace(QStringLiteral("lang=\"") + code, QStringLiteral("lang=\"en"));
            QCOMPARE(stripped, englishStripped);
        }
    }
};

BREL_TEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_LanguageFiles.moc"
