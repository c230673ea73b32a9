// PlaceholderMenu: the menu that inserts placeholders into the prefix or the suffix.
#pragma once

class QMenu;
class QtTextField;
class VOKApplication;

/// Fills `menu` with the placeholders a prefix or suffix may hold, each shown with what it
/// gives today: the counter, the folder's name, a few free-form dates and the ten layout
/// tokens in the engine's own (localized) form, groups apart, and a submenu of the file
/// metadata tags («meta:Model» ...). Choosing one inserts it at the
/// cursor of `field`, which refreshes the preview as typing would.
void fillPlaceholderMenu(QMenu& menu, const VOKApplication& engine, QtTextField& field);
