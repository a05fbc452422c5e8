#include "shell/LanguageKeeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "shell/LanguageApplier.h"

namespace {

// The choice whose texts a window carries.
const char* const kChoiceProperty = "brelLanguageChoice";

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
        if (window != nullptr) {
            window->setProperty(kChoiceProperty, m_choice);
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
            widget->property(kChoiceProperty).toInt() != m_choice) {
            applyTo({widget});
        }
    }
    return QObject::eventFilter(watched, event);
}
