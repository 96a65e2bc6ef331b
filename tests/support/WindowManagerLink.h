#pragma once
#include <QRect>
#include <QtGlobal>

#include <initializer_list>
#include <optional>

class QWidget;

// What a test reads of, and asks, the window manager of the X display a
// program's window shows on, as a pager does. On a display that is no X
// server (offscreen), or in a build without libxcb, nothing is read or
// asked.
//
// A window manager answers a program's requests (a move, a resize, a map)
// in its own time, and Qt reports a window where the program asked for it
// before the window manager has answered. What the user sees is read once
// the window manager has answered every request the program made before:
// the window manager is asked to change the window's state in a way that
// changes nothing (to take away a shading the window does not have), which
// it answers after all the requests it received before, by writing the
// window's state anew; that write is the event waited for.
class WindowManagerLink
{
public:
    // How long a wait for the window manager lasts at most (an answer comes
    // within milliseconds; a stuck window manager fails the test).
    static constexpr int Patience = 60000;

    // Sends the window manager the client message `name` about `window`,
    // its first data words `data`, through the root window as a pager
    // does; false where it cannot be sent.
    static bool Ask(const QWidget &window, const char *name, std::initializer_list<quint32> data);
    // Where the display shows a window: its inside, and its frame.
    struct Shown
    {
        QRect inside;
        QRect frame;
    };
    // Where the display shows `window` once the window manager has answered
    // every request made before: its inside as the X server places it on
    // the screen, and that inside grown by the frame the window manager
    // says it gives it (none where it says none). Nothing where the window
    // is not shown on an X display, or the window manager did not answer.
    static std::optional<Shown> Settled(const QWidget &window);
};
