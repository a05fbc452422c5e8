#pragma once

#include <QList>
#include <QObject>

#include "document/LanguageFiles.h"

class QWidget;

// Holds the texts of the chosen language and puts them on every window of the application, also
// on those made after the language was chosen: a dialog made for one showing (the start wizard, a
// folder name prompt) comes up in the language as the long-lived ones do. A window gets the texts
// once per choice, when it is first shown after it, so what its own code writes into its
// controls later is left alone.
class LanguageKeeper : public QObject {
    Q_OBJECT
public:
    // Watches the application's windows for as long as it lives.
    explicit LanguageKeeper(QObject* parent);

    // Makes `texts` the current ones and puts them on `windows` at once.
    void apply(const LanguageTexts& texts, const QList<QWidget*>& windows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTo(const QList<QWidget*>& windows);

    LanguageTexts m_texts;
    int m_choice = 0;  // counts the choices; 0 until the first
};
