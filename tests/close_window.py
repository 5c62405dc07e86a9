#!/usr/bin/python3
"""Asks an X11 window to close, as its title bar's close box would: a
WM_DELETE_WINDOW message. Without a window manager nothing else sends it."""
import sys

from Xlib import X, display, protocol

window_id = int(sys.argv[1], 0)
connection = display.Display()
window = connection.create_resource_object("window", window_id)
wm_protocols = connection.intern_atom("WM_PROTOCOLS")
wm_delete_window = connection.intern_atom("WM_DELETE_WINDOW")
message = protocol.event.ClientMessage(
    window=window, client_type=wm_protocols, data=(32, [wm_delete_window, X.CurrentTime, 0, 0, 0]))
window.send_event(message, event_mask=X.NoEventMask)
connection.sync()
connection.close()
