// CustomWindow: a borderless, transparent, always-on-top window dragged by its background.
#pragma once

#include "support/WindowDrag.h"

#include <QRect>
#include <QWidget>

/// A top-level window without title bar or frame, always on top, with a transparent background
/// (and the window system's shadow where it draws one), that can take the focus, swallows the
/// key presses no child takes, and moves when dragged anywhere on its background.
class CustomWindow : public QWidget {
public:
    /// A window whose content is `contentRect` (in Qt's screen coordinates). Whatever style the
    /// user interface description asks for, the window is borderless.
    explicit CustomWindow(const QRect& contentRect = QRect(), QWidget* parent = nullptr);

    /// The offset of the mouse from the window's origin at the last press, in the drag rule's
    /// coordinates; (0, 0) before the first press.
    ScreenPoint initialLocation() const { return initialLocation_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    ScreenPoint initialLocation_;
};
