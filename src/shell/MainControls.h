#pragma once

class QLineEdit;
namespace Ui {
class TfrmMain;
}

// Readable names for the song editor's edits. Their object names (TntEdit1 to TntEdit4) stay as
// they are, because the language files name the controls by them.
struct SongFieldEdits {
    QLineEdit* title;
    QLineEdit* composer;  // labelled "Artist"
    QLineEdit* file;      // the song's MP3 file or address
    QLineEdit* picture;   // the song's picture file or address
};
SongFieldEdits songFieldEdits(const Ui::TfrmMain& ui);
