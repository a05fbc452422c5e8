#pragma once

#include <QHash>
#include <QString>

struct LanguageTexts;

// The texts of the Edit menu's Undo and Redo items in one language. The history records each
// step under its English name, which is looked up here when the item is named, so a step taken
// before the language changed reads in the new one: "&Undo Add Album" in English, "&Rückgängig:
// Album hinzufügen" in German. Whatever a language file leaves out is shown in English.
class UndoTexts {
public:
    // English.
    UndoTexts() = default;
    // The verbs are the texts of frmMain's miUndo and miRedo; the join and the step names come
    // from the file's list of steps.
    explicit UndoTexts(const LanguageTexts& texts);

    // The item's text for the step it would take back or make again; the verb alone when there
    // is none (`step` empty).
    QString undoItem(const QString& step) const { return item(m_undo, step); }
    QString redoItem(const QString& step) const { return item(m_redo, step); }
    // The step's name in this language (its English name when the language has none).
    QString stepName(const QString& step) const;

private:
    QString item(const QString& verb, const QString& step) const;

    QString m_undo = QStringLiteral("&Undo");
    QString m_redo = QStringLiteral("&Redo");
    // "%1" the verb, "%2" the step's name.
    QString m_join = QStringLiteral("%1 %2");
    QHash<QString, QString> m_steps;
};
