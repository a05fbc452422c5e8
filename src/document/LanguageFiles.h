#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "platform/Result.h"

// One language of the installation's list: its code (also the name of its folder under lang/),
// its Windows font character-set number and the name shown in the Language menu.
struct LanguageEntry {
    QString code;
    int charset = 0;
    QString displayName;
};

// One control entry of a window: the control's name and the caption and hint it gets.
struct ControlText {
    QString control;
    QString text;
    QString hint;
};

// The control entries of one `form` section, in file order.
struct FormTexts {
    QString form;
    QList<ControlText> controls;
};

// Everything a language file says about the windows. Entries keep file order; applying them in
// that order lets a later entry for the same window or control win.
struct LanguageTexts {
    QString applicationTitle;                     // empty: the title stays as it is
    QList<QPair<QString, QString>> formCaptions;  // window name, caption
    QList<FormTexts> forms;
    // How the Edit menu names the step Undo and Redo act on ("%1" the verb, "%2" the step; empty
    // when the file gives none), and the steps' names by their English names, in file order.
    QString undoStepJoin;
    QList<QPair<QString, QString>> undoSteps;
};

// The language a window set should show, as chosen by ChooseLanguage.
struct LanguageChoice {
    QString code;        // empty when no language file loads: the built-in texts stay
    int listIndex = -1;  // the entry of the list `code` came from; -1 when it is not listed
    LanguageTexts texts;

    bool found() const { return !code.isEmpty(); }
};

// ExeDir + "lang/language.xml".
QString LanguageListPath(const QString& exeDir);
// ExeDir + "lang/" + code + "/lang.xml"; empty for a code that cannot name a folder of its own
// (empty, "." or "..", or holding a path separator).
QString LanguageFilePath(const QString& exeDir, const QString& code);

// Reads the language list: every element named exactly `lang`, anywhere in the document and in
// document order. Its first attribute is the code and its second the character-set number,
// whatever the attributes are called; a missing or non-numeric number reads as 0.
// A file that cannot be read or parsed fails with "Error in saving XML file".
ResultOf<QList<LanguageEntry>> ReadLanguageList(const QString& path);

// Reads a language file: the first `lang` element of the document holds the sections, whose names
// compare without letter case (`application`, `formcaptions`, `form`, `undosteps`; anything else
// is ignored). The first attribute of `undosteps` is the join, that of each of its elements the
// step's English name, and the element's text its name in the language.
// A control entry's `text` and `hint` children are matched exactly; a missing child gives an
// empty text and of two children of one name the last counts. A file without a `lang` element
// fails like one that does not parse.
ResultOf<LanguageTexts> ReadLanguageTexts(const QString& path);

// The language to show: `current` when its file reads, otherwise the first language of the list
// whose file reads (the caller stores its code as the new current language), otherwise none.
LanguageChoice ChooseLanguage(const QString& exeDir, const QList<LanguageEntry>& languages,
                              const QString& current);
