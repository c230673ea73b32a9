// WindowDrag: the borderless window's drag rule, in lower-left screen coordinates.
#pragma once

// Screen coordinates here have their origin at the lower left of the main screen, y growing
// upwards, in 32-bit floating point: the rule is written in them.

/// A point on the screen.
struct ScreenPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

/// A rectangle on the screen; (x, y) is its lower-left corner, its origin.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// What a mouse press keeps: the offset of the mouse at `mouse` from the origin of `windowFrame`.
ScreenPoint initialLocationFor(ScreenPoint mouse, ScreenRect windowFrame);

/// The window's new origin for the mouse at `mouse`: the mouse less `initialLocation`. When the
/// window's top edge would then be above the top of `screenFrame`, the top edge is put on it
/// instead; x, the bottom and the sides are never limited.
ScreenPoint draggedOrigin(ScreenPoint mouse, ScreenPoint initialLocation, ScreenRect windowFrame,
                          ScreenRect screenFrame);
