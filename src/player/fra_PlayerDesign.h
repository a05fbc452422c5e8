#pragma once

#include <QFrame>

class QLabel;

// One tile of the skin gallery: the skin's thumbnail above its name. A click anywhere on the
// tile selects it; a double click selects it and confirms the choice.
class TfraPlayerDesign : public QFrame {
    Q_OBJECT
public:
    explicit TfraPlayerDesign(QWidget* parent = nullptr);

    // The tile's place on the page, 1 to 4, kept as the name label's tag.
    int slot() const;
    void setSlot(int slot);

    QString skinName() const;
    // Shows `skinName` under the picture at `thumbnailPath`; the picture area stays blank when
    // the file cannot be read.
    void showSkin(const QString& skinName, const QString& thumbnailPath);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

Q_SIGNALS:
    void clicked(int slot);
    void doubleClicked(int slot);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QFrame* pnlBackground = nullptr;
    QLabel* imgThumb = nullptr;
    QLabel* lblName = nullptr;
    bool m_selected = false;
};
