#pragma once

#include <QSplitter>

// A splitter whose handle refuses any drag that would leave a pane smaller than a minimum. The
// panes themselves keep small minimum sizes, so code may still size a pane below the limit (the
// edit area on a low screen); only the user's drag is held to it.
class TPaneSplitter : public QSplitter {
    Q_OBJECT
public:
    static constexpr int kDefaultMinPane = 120;

    explicit TPaneSplitter(QWidget* parent = nullptr);
    explicit TPaneSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    int minPane() const { return m_minPane; }
    void setMinPane(int pixels) { m_minPane = pixels; }

    // Moves handle `index` so that it starts at `pos` (splitter coordinates), as a drag does.
    // Refused, returning false, when a pane on either side would become smaller than minPane().
    bool tryMoveSplitter(int pos, int index);

protected:
    QSplitterHandle* createHandle() override;

private:
    bool leavesPanesLargeEnough(int pos, int index) const;

    int m_minPane = kDefaultMinPane;
};
