"""The virtual screen as Xvfb keeps it in its frame buffer file (its -fbdir option): an XWD image that the
server updates in place, so a read shows what is on the screen at that moment."""

import struct

from accessible_tree import StepFailed

_HEADER = struct.Struct(">25I")
_COLOUR_ENTRY_SIZE = 12


class Framebuffer:
    def __init__(self, path):
        self.path = path

    def pixel(self, x, y):
        """The (red, green, blue) of the screen at (x, y)."""
        with open(self.path, "rb") as image:
            fields = _HEADER.unpack(image.read(_HEADER.size))
            header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
            byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
            masks, colour_entries = fields[14:17], fields[19]
            if depth != 24 or bits_per_pixel != 32:
                raise StepFailed(f"cannot read a screen of depth {depth} and {bits_per_pixel} bits a pixel")
            if not (0 <= x < width and 0 <= y < height):
                raise StepFailed(f"({x}, {y}) is off the {width}x{height} screen")
            image.seek(header_size + colour_entries * _COLOUR_ENTRY_SIZE + y * bytes_per_line + x * 4)
            value = struct.unpack("<I" if byte_order == 0 else ">I", image.read(4))[0]
        return tuple((value & mask) >> ((mask & -mask).bit_length() - 1) for mask in masks)
