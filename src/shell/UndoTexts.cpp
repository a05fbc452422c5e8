#include "shell/UndoTexts.h"

#include "document/LanguageFiles.h"
#include "platform/FileNames.h"

namespace {

// The last non-empty text the file gives frmMain's control `name`, as applying the file would
// leave it.
QString mainWindowText(const LanguageTexts& texts, const QString& name, const QString& fallback) {
    QString found = fallback;
    for (const FormTexts& form : texts.forms) {
        if (!FileNames::sameName(form.form, QStringLiteral("frmMain"))) {
            continue;
        }
        for (const ControlText& control : form.controls) {
            if (FileNames::sameName(control.control, name) && !control.text.isEmpty()) {
                found = control.text;
            }
        }
    }
    return found;
}

}  // namespace

UndoTexts::UndoTexts(const LanguageTexts& texts) {
    m_undo = mainWindowText(texts, QStringLiteral("miUndo"), m_undo);
    m_redo = mainWindowText(texts, QStringLiteral("miRedo"), m_redo);
    // A join that drops the verb or the step would show an item that says nothing.
    if (texts.undoStepJoin.contains(QLatin1String("%1")) &&
        texts.undoStepJoin.contains(QLatin1String("%2"))) {
        m_join = texts.undoStepJoin;
    }
    for (const auto& [english, translated] : texts.undoSteps) {
        if (!english.isEmpty() && !translated.isEmpty()) {
            m_steps.insert(english, translated);
        }
    }
}

QString UndoTexts::stepName(const QString& step) const {
    return m_steps.value(step, step);
}

QString UndoTexts::item(const QString& verb, const QString& step) const {
    if (step.isEmpty()) {
        return verb;
    }
    // An ampersand in a name is a character, not the item's keyboard letter.
    QString name = stepName(step);
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    // Both in one pass: a "%2" inside the verb stays as it is.
    return m_join.arg(verb, name);
}
