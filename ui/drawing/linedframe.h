#pragma once
// A frame drawn as one-pixel lines in the palette's mid colour along some of
// its sides: the tool bar's top and bottom, the status bar's four sides.
#include <QFrame>

namespace ui {

class LinedFrame : public QFrame {
public:
    enum Side { Top = 1, Bottom = 2, Left = 4, Right = 8, AllSides = Top | Bottom | Left | Right };

    explicit LinedFrame(int sides, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_sides;
};

} // namespace ui
