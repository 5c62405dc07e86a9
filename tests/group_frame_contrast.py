#!/usr/bin/python3
"""Reads the frames of the calculator window's group boxes from the screen
and checks that each stands out from the window colour beside it by 3:1, as
the program's own style over Fusion draws them (Fusion's faint picture does
not). Where to look comes from the window's design, ui/Unit1.ui, grown by
the factor the window was grown by: the left edge of each group box, at
its middle height, where nothing else is drawn.

Usage: group_frame_contrast.py WINDOW-ID path/to/Unit1.ui"""
import sys
import xml.etree.ElementTree as ElementTree

from Xlib import X, display

# How far, in pixels of the screen, the frame's line may lie from where the
# design and the factor put it: rounding of the grown positions.
SLACK = 3


def luminance(pixel):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def geometry(widget):
    rect = widget.find("property[@name='geometry']/rect")
    return tuple(int(rect.find(name).text) for name in ("x", "y", "width", "height"))


def group_boxes(form):
    """Name and geometry in the window's design pixels of each group box."""
    found = []

    def walk(widget, left, top):
        for child in widget.findall("widget"):
            x, y, width, height = geometry(child)
            if child.get("class") == "QGroupBox":
                found.append((child.get("name"), (left + x, top + y, width, height)))
            walk(child, left + x, top + y)

    walk(form, 0, 0)
    return found


def main():
    window_id, design = int(sys.argv[1], 0), sys.argv[2]
    form = ElementTree.parse(design).getroot().find("widget")
    connection = display.Display()
    window = connection.create_resource_object("window", window_id)
    size = window.get_geometry()
    factor = size.width / geometry(form)[2]
    image = window.get_image(0, 0, size.width, size.height, X.ZPixmap, 0xFFFFFFFF)
    if size.depth != 24 or len(image.data) != 4 * size.width * size.height:
        sys.exit(f"a window of depth {size.depth} in {len(image.data)} bytes: expected 32 bits a pixel")

    def pixel(x, y):
        offset = 4 * (y * size.width + x)
        blue, green, red = image.data[offset:offset + 3]
        return red, green, blue

    boxes = group_boxes(form)
    if not boxes:
        sys.exit(f"no group box in {design}")
    faint = []
    for name, (x, y, _, height) in boxes:
        left, row = round(x * factor), round((y + height / 2) * factor)
        # The window colour beside the frame, outside it, clear of the
        # panel's own edge.
        window_colour = pixel(left - 2 * SLACK, row)
        best = max(contrast(pixel(column, row), window_colour)
                   for column in range(left - SLACK, left + SLACK + 1))
        print(f"{name}: frame {best:.2f}:1 against the window colour {window_colour} at row {row}")
        if best < 3:
            faint.append(name)
    connection.close()
    if faint:
        sys.exit("frames below 3:1: " + ", ".join(faint))


if __name__ == "__main__":
    main()
