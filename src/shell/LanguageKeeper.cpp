#include "shell/LanguageKeeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/FileNames.h"
#include "shell/LanguageApplier.h"

namespace {

// The choice whose texts a window carries.
const char* const kChoiceProperty = "brelLanguageChoice";

// Whether the texts name the window. Others (message boxes, file dialogs) are left alone, also
// by the language-change event, on which Qt's own dialogs rewrite their button texts.
bool namesWindow(const LanguageTexts& texts, const QWidget* window) {
    const QString name = window->objectName();
    if (name.isEmpty()) {
        return false;
    }
    for (const auto& caption : texts.formCaptions) {
        if (FileNames::sameName(caption.first, name)) {
            return true;
        }
    }
    for (const FormTexts& form : texts.forms) {
        if (FileNames::sameName(form.form, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

LanguageKeeper::LanguageKeeper(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

void LanguageKeeper::apply(const LanguageTexts& texts, const QList<QWidget*>& windows) {
    m_texts = texts;
    ++m_choice;
    applyTo(windows);
}

void LanguageKeeper::applyTo(const QList<QWidget*>& windows) {
    ApplyLanguageTexts(m_texts, windows);
    for (QWidget* window : windows) {
        if (window == nullptr) {
            continue;
        }
        window->setProperty(kChoiceProperty, m_choice);
        if (namesWindow(m_texts, window)) {
            // Texts a window writes itself (a caption with a value after it) follow on this.
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(window, &change);
        }
    }
}

bool LanguageKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && m_choice > 0) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->isWindow() &&
            widget->property(kChoiceProperty).toInt() != m_choice && namesWindow(m_texts, widget)) {
            applyTo({widget});
        }
    }
    return QObject::eventFilter(watched, event);
}
