/*
 * Keeps a dragged window at a fixed offset from the mouse: a press stores the offset from
 * initialLocationFor, and each move subtracts it in draggedOrigin.
 */
#include "support/WindowDrag.h"

ScreenPoint initialLocationFor(ScreenPoint mouse, ScreenRect windowFrame)
{
    return {mouse.x - windowFrame.x, mouse.y - windowFrame.y};
}

ScreenPoint draggedOrigin(ScreenPoint mouse, ScreenPoint initialLocation, ScreenRect windowFrame,
                          ScreenRect screenFrame)
{
    ScreenPoint origin{mouse.x - initialLocation.x, mouse.y - initialLocation.y};
    // Example: with screen y 0, screen height 900 and window height 200, an origin y of 800 would
    // put the top at 1000, so y becomes 700.
    if (origin.y + windowFrame.height > screenFrame.y + screenFrame.height)
        origin.y = screenFrame.height - windowFrame.height + screenFrame.y;
    return origin;
}
