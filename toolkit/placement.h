// Where the program's secondary windows open: beside the windows already on the screen, each
// with its whole frame on the screen's available area where a window manager frames it, and its
// client area inside the screen where none does.
//
// Positions and rectangles are those of frames (the window manager's title bar and borders
// included), in screen coordinates.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace tk {

// The margins a window manager's frame adds around `shown`, a top-level window on the screen;
// none without a window manager. A window not yet shown has no frame: the margins of another
// window of the program, framed alike, stand for its own.
QMargins frame_margins(const QWidget* shown);

// `frame` moved as little as possible to lie inside `area`; its top left stays inside where it
// is the larger.
QRect moved_inside(const QRect& frame, const QRect& area);

// The first of the places beside `other` (to its right, below it, to its left, above it) where
// a frame of `wanted` size, cut down to no less than `smallest`, lies inside `area` without
// covering `other`; aligned with `other`'s top or left edge. Nothing when no side has room.
std::optional<QRect> room_beside(const QRect& other, const QSize& wanted, const QSize& smallest,
                                 const QRect& area);

// Gives the hidden top-level `window` the client size `client` and puts its frame at
// `frame_position` for its next showing, whatever the window manager does with positions of
// client areas.
void place_frame(QWidget* window, const QSize& client, const QPoint& frame_position);

// The frame of the place that `place` chooses for `window`, given the margins of its frame.
using TPlacement = std::function<QRect(const QMargins& frame)>;

// Places the hidden top-level `window` by `place` for its next showing, with the margins of
// `framed_alike` (a window on the screen) standing for its own frame's; and once more as soon
// as the window manager has framed it, with its own margins (a resizable window's frame has
// handles that a fixed one lacks), where that gives another place.
void place_on_showing(QWidget* window, const QWidget* framed_alike, TPlacement place);

// Escape closes `window`, wherever its focus is (a secondary window that has no cancel button).
void close_on_escape(QWidget* window);

}  // namespace tk
