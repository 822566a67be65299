"""The patch step of the session: File > Export Patch... through the real file dialogs, and an IPS applier
written from the format's published description, to check the patch without the editor's own code."""

from accessible_tree import StepFailed
from editor_steps import expect_message

UNMODIFIED_IMAGE = "Unmodified Image"
EXPORT_PATCH = "Export Patch"


def _answer_file_dialog(d, title, path):
    """The path typed over what the file dialog's name box offers, Return."""
    dialog = d.window(title, "dialog")
    d.replace_text(d.find(dialog, "text", "File name:"), path)
    d.keys("Return")
    d.window_gone(title)


def export_patch(d, main, image, unmodified, patch):
    """File > Export Patch...: the unmodified image, then where to write; the editor says what it wrote."""
    d.menu(main, "File", "Export Patch...")
    _answer_file_dialog(d, UNMODIFIED_IMAGE, unmodified)
    _answer_file_dialog(d, EXPORT_PATCH, patch)
    expect_message(d, f"The IPS patch {patch} holds the bytes in which {image} differs from {unmodified}.")


def apply_ips(patch, data):
    """"PATCH", records of a 3-byte offset and a 2-byte size (0: a run of a 2-byte length and one byte),
    "EOF"; big-endian throughout."""
    if patch[:5] != b"PATCH":
        raise StepFailed("the patch does not start with PATCH")
    out = bytearray(data)
    at = 5
    while patch[at:at + 3] != b"EOF":
        if at + 5 > len(patch):
            raise StepFailed("the patch ends inside a record")
        offset = int.from_bytes(patch[at:at + 3], "big")
        size = int.from_bytes(patch[at + 3:at + 5], "big")
        at += 5
        if size:
            chunk = patch[at:at + size]
            at += size
        else:
            length = int.from_bytes(patch[at:at + 2], "big")
            chunk = patch[at + 2:at + 3] * length
            at += 3
        if offset + len(chunk) > len(out):
            raise StepFailed(f"a record of the patch reaches past the image, at 0x{offset:06X}")
        out[offset:offset + len(chunk)] = chunk
    if at + 3 != len(patch):
        raise StepFailed("the patch holds bytes after EOF")
    return bytes(out)
