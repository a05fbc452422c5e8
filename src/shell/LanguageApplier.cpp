#include "shell/LanguageApplier.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

#include "platform/FileNames.h"

namespace {

bool sameObjectName(const QObject* object, const QString& name) {
    return !name.isEmpty() && FileNames::sameName(object->objectName(), name);
}

QWidget* findWindow(const QList<QWidget*>& windows, const QString& name) {
    for (QWidget* window : windows) {
        if (window != nullptr && sameObjectName(window, name)) {
            return window;
        }
    }
    return nullptr;
}

// The window an object belongs to: the nearest window among itself and its parents, where a
// pop-up menu does not count as a window of its own. A dialog parented to the main window is
// thereby not taken for one of the main window's controls, nor are the dialog's controls.
const QWidget* owningWindow(const QObject* object) {
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        const auto* widget = qobject_cast<const QWidget*>(o);
        if (widget != nullptr && widget->isWindow() && widget->windowType() != Qt::Popup) {
            return widget;
        }
    }
    return nullptr;
}

// A hint shown as a tool or status tip has no mnemonic: "&Open" reads "Open", "&&" reads "&".
QString withoutMnemonics(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 >= text.size()) {
                break;
            }
            ++i;
        }
        plain.append(text.at(i));
    }
    return plain;
}

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// Whether a tool button shows this command: its tool tip is then the button's hint.
bool shownByToolButton(const QAction* action) {
    const QList<QObject*> users = action->associatedObjects();
    return std::any_of(users.begin(), users.end(), [action](const QObject* user) {
        const auto* button = qobject_cast<const QToolButton*>(user);
        return button != nullptr && button->defaultAction() == action;
    });
}

// A menu item shows its text as caption and as hint; the hint of an item whose command a tool
// button shows is its status tip only, the tool tip being the button's.
void applyToMenuItem(QAction* action, const QString& text) {
    action->setText(text);
    if (!shownByToolButton(action)) {
        action->setToolTip(withoutMnemonics(text));
    }
    action->setStatusTip(withoutMnemonics(text));
}

// The tab of a page widget inside a tab widget; false when the widget is not such a page.
bool applyToTabPage(QWidget* widget, const QString& text) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            const int index = tabs->indexOf(widget);
            if (index < 0) {
                return false;
            }
            tabs->setTabText(index, text);
            return true;
        }
    }
    return false;
}

void applyToWidget(QWidget* widget, const ControlText& entry) {
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        applyToMenuItem(menu->menuAction(), entry.text);
    } else if (auto* tool = qobject_cast<QToolButton*>(widget);
               tool != nullptr && tool->defaultAction() != nullptr) {
        // The button shows its command: the hint goes where the button reads it at every
        // change of the command, and the caption stays the menu item's.
        tool->defaultAction()->setToolTip(entry.hint);
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setText(entry.text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(entry.text);
        setHint(button, entry.hint);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(entry.text);
        setHint(label, entry.hint);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(entry.text);
        setHint(group, entry.hint);
    } else {
        applyToTabPage(widget, entry.text);
    }
}

void applyToControls(QWidget* window, const ControlText& entry) {
    if (entry.control.isEmpty()) {
        return;
    }
    const QList<QObject*> objects = window->findChildren<QObject*>();
    for (QObject* object : objects) {
        if (!sameObjectName(object, entry.control) || owningWindow(object) != window) {
            continue;
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            applyToMenuItem(action, entry.text);
        } else if (auto* widget = qobject_cast<QWidget*>(object)) {
            applyToWidget(widget, entry);
        }
    }
}

}  // namespace

void ApplyLanguageTexts(const LanguageTexts& texts, const QList<QWidget*>& windows) {
    if (!texts.applicationTitle.isEmpty()) {
        QApplication::setApplicationDisplayName(texts.applicationTitle);
    }
    for (const auto& [name, caption] : texts.formCaptions) {
        if (QWidget* window = findWindow(windows, name)) {
            window->setWindowTitle(caption);
        }
    }
    for (const FormTexts& form : texts.forms) {
        QWidget* window = findWindow(windows, form.form);
        if (window == nullptr) {
            continue;
        }
        for (const ControlText& entry : form.controls) {
            applyToControls(window, entry);
        }
    }
}
