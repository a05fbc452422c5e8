#pragma once

#include <QObject>

class QEvent;
class QMainWindow;
class QRect;
class QSplitter;
class QWidget;

namespace Ui {
class TfrmMain;
}

// The main window's frame: its size and place (chosen for the screen at start, remembered
// between runs), the splitters between the preview band, the lists and the edit area, the pages
// that code puts on top, and the first showing.
class MainFrame : public QObject {
    Q_OBJECT
public:
    // Builds the preview band's splitter around the form's preview and pages and sets up the
    // form's own splitters; the window and the form outlive the frame.
    MainFrame(QMainWindow& window, Ui::TfrmMain& form, QObject* parent = nullptr);

    // Sizes and places the window for a screen of this geometry (done at creation for the
    // primary screen). The edit area gets the height the screen allows until the user drags.
    void placeOnScreen(const QRect& screen);
    // The size and place of the last run, kept on a screen there is now.
    void restorePlacement();
    // Keeps size and place for the next run; a window never shown has none worth keeping.
    void rememberPlacement() const;

    // True for the first showing of the window only.
    bool takeFirstShow();
    bool shownOnce() const { return m_firstShowDone; }

    // Puts `page` of the page control on top; that is no page change of the user's.
    void showPage(QWidget* page);

Q_SIGNALS:
    // The user brought another page to the front.
    void pageChangedByUser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpPreviewBand();
    void setUpPanes();
    void applyEditHeight();
    void applyPreviewBandHeight();

    QMainWindow& m_window;
    Ui::TfrmMain& m_form;
    QSplitter* m_previewSplit = nullptr;
    // The edit area's height chosen by the placement, kept until the user drags the splitter.
    int m_editHeight = 0;
    // The user has dragged the border between the preview band and the pages.
    bool m_previewDragged = false;
    bool m_switchingPagesInCode = false;
    bool m_firstShowDone = false;
};
