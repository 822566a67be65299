"""Finding things on the accessibility bus (AT-SPI), and waiting for them with a deadline."""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# How long one step may wait for the program before the run fails.
STEP_TIMEOUT = 10.0
POLL = 0.05
# When the whole run must be over; no wait goes past it (see set_deadline).
_deadline = float("inf")


class StepFailed(AssertionError):
    pass


def set_deadline(seconds):
    """Ends every wait that would go on for more than `seconds` from now."""
    global _deadline
    _deadline = time.monotonic() + seconds


def remaining(timeout):
    """`timeout`, shortened to what is left before the run's deadline."""
    return max(0.0, min(timeout, _deadline - time.monotonic()))


def wait_until(what, probe, timeout=STEP_TIMEOUT, describe=None):
    """Polls `probe` until it returns something true and returns that; fails after `timeout` seconds, or
    earlier at the run's deadline, saying what it waited for and what `describe` tells of the screen."""
    deadline = time.monotonic() + remaining(timeout)
    while True:
        _pump()
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            seen = describe() if describe else ""
            raise StepFailed(f"gave up waiting for {what}{seen}")
        time.sleep(POLL)


def _pump():
    # Lets the bindings take in the events that keep their view of the program current.
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def has_state(acc, state):
    try:
        return acc.get_state_set().contains(state)
    except GLib.Error:
        return False


def role_and_name(acc):
    try:
        return acc.get_role_name(), acc.get_name()
    except GLib.Error:
        return None, None


def label(acc):
    role, name = role_and_name(acc)
    return f"{role} '{name}'"


def children(acc):
    try:
        count = acc.get_child_count()
    except GLib.Error:
        return []
    found = []
    for index in range(count):
        try:
            child = acc.get_child_at_index(index)
        except GLib.Error:
            continue
        if child is not None:
            found.append(child)
    return found


def walk(root, role=None, name=None, showing_only=False):
    """Every descendant of `root` (itself included) with that role and accessible name, in tree order, one
    at a time: a search that needs only the first stops there. With `showing_only`, the parts of the tree
    that are not on the screen (closed menus, hidden windows) are left out. Each question is a call to the
    program, so the name is asked only of a control of the right role."""
    stack = [root]
    while stack:
        acc = stack.pop()
        try:
            acc_role = acc.get_role_name()
        except GLib.Error:
            continue
        if showing_only and not has_state(acc, Atspi.StateType.SHOWING):
            continue
        if role is None or acc_role == role:
            if name is None or role_and_name(acc)[1] == name:
                yield acc
        stack.extend(reversed(children(acc)))


def find_all(root, role=None, name=None, showing_only=False):
    return list(walk(root, role, name, showing_only))


def find_first(root, role=None, name=None, showing_only=False):
    return next(walk(root, role, name, showing_only), None)


def labelled_by(acc):
    """The names of the labels that name `acc` (a label's buddy)."""
    names = []
    try:
        relations = acc.get_relation_set()
    except GLib.Error:
        return names
    for relation in relations:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [role_and_name(relation.get_target(i))[1] for i in range(relation.get_n_targets())]
    return names


def find_child(parent, role, name):
    for child in children(parent):
        if role_and_name(child) == (role, name):
            return child
    return None


def extents(acc):
    return acc.get_extents(Atspi.CoordType.SCREEN)


def center(acc):
    box = extents(acc)
    return box.x + box.width // 2, box.y + box.height // 2


def action_names(acc):
    return [Atspi.Action.get_action_name(acc, i) for i in range(Atspi.Action.get_n_actions(acc))]


def text_of(acc):
    return Atspi.Text.get_text(acc, 0, -1)


def description(acc):
    try:
        return acc.get_description()
    except GLib.Error:
        return None
