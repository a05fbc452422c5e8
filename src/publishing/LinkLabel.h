#pragma once

#include <QLabel>

// A label that acts as a link: blue, underlined, with the hand pointer; a click or, when it has
// the keyboard focus, Enter or Space reports clicked().
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
