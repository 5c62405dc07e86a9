#!/usr/bin/python3
"""Asks an X11 window to close, as its title bar's close box would: a
WM_DELETE_WINDOW message. Without a window manager nothing else sends it.

Usage: close_window.py WINDOW-ID; or import it and call close_window()."""
import sys

from Xlib import X, display, protocol


def close_window(connection, window):
    wm_protocols = connection.intern_atom("WM_PROTOCOLS")
    wm_delete_window = connection.intern_atom("WM_DELETE_WINDOW")
    message = protocol.event.ClientMessage(
        window=window, client_type=wm_protocols, data=(32, [wm_delete_window, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # Wait until the server has the message: disconnecting straight after a
    # flush loses it now and then.
    connection.sync()


if __name__ == "__main__":
    connection = display.Display()
    close_window(connection, connection.create_resource_object("window", int(sys.argv[1], 0)))
    connection.close()
