#include "support/CustomWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Qt's screen coordinates grow downwards from the top of the primary screen; the drag rule's
// grow upwards from its bottom. These convert at the edge so the rule stays as it is written.
float primaryScreenBottom()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? float(primary->geometry().y() + primary->geometry().height()) : 0.0f;
}

ScreenPoint toScreenPoint(const QPointF& point)
{
    return {float(point.x()), primaryScreenBottom() - float(point.y())};
}

ScreenRect toScreenRect(const QRect& rect)
{
    return {float(rect.x()), primaryScreenBottom() - float(rect.y() + rect.height()), float(rect.width()),
            float(rect.height())};
}

QPoint topLeftOf(ScreenPoint origin, float height)
{
    return QPointF(origin.x, primaryScreenBottom() - (origin.y + height)).toPoint();
}

} // namespace

CustomWindow::CustomWindow(const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    if (contentRect.isValid())
        setGeometry(contentRect);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setWindowOpacity(1.0);
    setFocusPolicy(Qt::StrongFocus);
}

void CustomWindow::keyPressEvent(QKeyEvent* event)
{
    // Taken and dropped: a key no child handles goes nowhere, not even to a beep.
    event->accept();
}

void CustomWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    initialLocation_ = initialLocationFor(toScreenPoint(event->globalPosition()), toScreenRect(frameGeometry()));
    event->accept();
}

void CustomWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QScreen* current = screen();
    const ScreenRect windowFrame = toScreenRect(frameGeometry());
    const ScreenRect screenFrame = toScreenRect(current ? current->geometry() : QRect());
    // The current position of the mouse, not the event's, as the rule has it.
    const ScreenPoint origin = draggedOrigin(toScreenPoint(QCursor::pos()), initialLocation_, windowFrame, screenFrame);
    move(topLeftOf(origin, windowFrame.height));
    event->accept();
}
