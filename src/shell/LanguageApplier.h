#pragma once

#include <QList>

#include "document/LanguageFiles.h"

class QWidget;

// Puts the texts of a language file on windows that exist already. Windows are found by object
// name and controls by object name among the window's own objects, both without letter case;
// names that match nothing are skipped. A tool button that shows a menu command takes its hint
// from the command's tool tip, so its translated hint is put there (and survives the command's
// changes); a translated menu item of such a command keeps that tool tip and gets its text as
// status tip only. The application title, when the file gives one, becomes
// the application's display name. Fonts are left alone: Qt picks glyphs per character, so the
// character-set number of the language has nothing to switch here.
void ApplyLanguageTexts(const LanguageTexts& texts, const QList<QWidget*>& windows);
