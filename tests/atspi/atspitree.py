"""Reading and driving a running program through the accessibility bus.

Everything here goes through AT-SPI, as a screen reader does: names, roles
and states are read from the program, buttons are pressed through their
actions, text is set through the editable-text interface, and keys and
clicks are synthesised by the registry. Every wait polls with a deadline;
none sleeps longer than one poll.
"""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Seconds between two looks while waiting: short enough not to slow the
# test, long enough to leave a busy machine's two cores to the program.
POLL_S = 0.1
# How long one call to the program may take before it counts as lost, in
# ms; a call that starts a command on a player is answered once the player
# has answered.
CALL_TIMEOUT_MS = 10000
# The program's first answer may take a while on a busy machine.
STARTUP_TIMEOUT_MS = 30000
# A press that opens a menu is not waited for: see open_menu.
MENU_CALL_TIMEOUT_MS = 200

TOP_LEVEL_ROLES = (
    Atspi.Role.DIALOG,
    Atspi.Role.FRAME,
    Atspi.Role.WINDOW,
    Atspi.Role.ALERT,
    Atspi.Role.FILE_CHOOSER,
)

# Cells, rows and lines of a list or table are its content, named by what
# they hold (an empty cell is simply empty); the control is the list.
CONTENT_ROLES = (
    Atspi.Role.TABLE_CELL,
    Atspi.Role.TABLE_ROW,
    Atspi.Role.LIST_ITEM,
    Atspi.Role.TREE_ITEM,
    Atspi.Role.TABLE_COLUMN_HEADER,
    Atspi.Role.TABLE_ROW_HEADER,
    Atspi.Role.COLUMN_HEADER,
    Atspi.Role.ROW_HEADER,
)


class WalkFailure(Exception):
    """The program is not as a screen reader user needs it."""


def start():
    Atspi.init()
    Atspi.set_timeout(CALL_TIMEOUT_MS, STARTUP_TIMEOUT_MS)


def wait_for(what, condition, timeout_s):
    """Polls condition until it gives something true; fails naming what."""
    deadline = time.monotonic() + timeout_s
    while True:
        try:
            found = condition()
        except GLib.Error:
            # The object went away between two calls (a dialog closing,
            # a list refilled): look again.
            found = None
        if found:
            return found
        if time.monotonic() >= deadline:
            raise WalkFailure("timed out after %.0f s waiting for %s" % (timeout_s, what))
        time.sleep(POLL_S)


def find_application(pid, timeout_s):
    """The program with this process id, once it is on the bus."""

    def look():
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_process_id() == pid:
                # Read live: the program's tree changes under the test, and
                # a cached child list would hide a dialog that just opened.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    return wait_for("the program (pid %d) on the accessibility bus" % pid, look, timeout_s)


def children(node):
    result = []
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            result.append(child)
    return result


def states(node):
    return node.get_state_set()


def is_showing(node):
    return states(node).contains(Atspi.StateType.SHOWING)


def top_level_windows(app):
    return [w for w in children(app) if w.get_role() in TOP_LEVEL_ROLES and is_showing(w)]


def window_named(app, name):
    for window in top_level_windows(app):
        if window.get_name() == name:
            return window
    return None


def describe(node):
    name = node.get_name()
    role = node.get_role_name()
    return "%s '%s'" % (role, name) if name else role


def descendants(node, visible_only=True):
    """Every object below node, with the path of roles that leads to it;
    parts that are not shown (a hidden page) are left out when asked."""
    # In reading order: each object before what lies below it.
    stack = [(node, [describe(node)])]
    while stack:
        current, path = stack.pop()
        if current is not node:
            yield current, path
        below = []
        for index, child in enumerate(children(current)):
            if visible_only and not states(child).contains(Atspi.StateType.VISIBLE):
                continue
            below.append((child, path + ["%s #%d" % (describe(child), index)]))
        stack.extend(reversed(below))


def find(node, role, name=None, visible_only=True):
    """The first object below node with this role (and name)."""
    for child, _ in descendants(node, visible_only):
        if child.get_role() == role and (name is None or child.get_name() == name):
            return child
    return None


def nameless_controls(window):
    """A line per control that takes the keyboard focus but has no name a
    screen reader could speak, with the roles that lead to it."""
    problems = []
    for node, path in descendants(window):
        if node.get_role() in CONTENT_ROLES:
            continue
        if not states(node).contains(Atspi.StateType.FOCUSABLE):
            continue
        if node.get_name().strip():
            continue
        hints = []
        if node.get_description():
            hints.append("description '%s'" % node.get_description())
        before = named_sibling_before(node)
        if before:
            hints.append("after %s" % before)
        problems.append(
            "focusable %s without a name: %s%s"
            % (node.get_role_name(), " > ".join(path), " (%s)" % ", ".join(hints) if hints else "")
        )
    return problems


def named_sibling_before(node):
    """What a person sees just before node: where to look for it."""
    parent = node.get_parent()
    if parent is None:
        return None
    for index in range(node.get_index_in_parent() - 1, -1, -1):
        sibling = parent.get_child_at_index(index)
        if sibling is not None and sibling.get_name():
            return describe(sibling)
    return None


def action_names(node):
    if "Action" not in node.get_interfaces():
        return []
    return [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]


def act(node, action):
    """Performs the named action of node. A call that is not answered in
    time is not a failure by itself: a press that opens a menu or a modal
    loop is answered only when it ends. The caller waits for the effect."""
    names = action_names(node)
    if action not in names:
        raise WalkFailure("%s has no action '%s' (it has %s)" % (describe(node), action, names))
    tolerating_timeout(lambda: Atspi.Action.do_action(node, names.index(action)))


def tolerating_timeout(call):
    try:
        call()
    except GLib.Error as error:
        if "timeout" not in str(error).lower() and "timed out" not in str(error).lower():
            raise


def press(node):
    act(node, "Press")


def open_menu(button, timeout_s):
    """Opens a button's menu through its action and waits until the menu is
    up: the button stays pressed while it is. The action is answered only
    when the menu closes, so the call is given up on almost at once."""
    # Both limits: the second one holds for calls to a program that joined
    # the bus moments ago.
    Atspi.set_timeout(MENU_CALL_TIMEOUT_MS, MENU_CALL_TIMEOUT_MS)
    try:
        act(button, "ShowMenu")
    finally:
        Atspi.set_timeout(CALL_TIMEOUT_MS, STARTUP_TIMEOUT_MS)
    wait_for(
        "the menu of %s to open" % describe(button),
        lambda: states(button).contains(Atspi.StateType.PRESSED),
        timeout_s,
    )


def set_text(node, text):
    if "EditableText" not in node.get_interfaces():
        raise WalkFailure("%s cannot be typed into" % describe(node))
    Atspi.EditableText.set_text_contents(node, text)


def select_row(table, row):
    """Chooses a row of a table or list, as a click on it would. The
    program may answer only once what the choice started has ended."""
    tolerating_timeout(lambda: Atspi.Table.add_row_selection(table, row))


def row_count(table):
    return Atspi.Table.get_n_rows(table)


def outline(node):
    """The shown tree below node, a line per object: for a failure's report."""
    lines = []
    for child, path in descendants(node):
        lines.append("%s%s" % ("  " * (len(path) - 1), describe(child)))
    return "\n".join(lines)


def key(keysym):
    """A key pressed and released, as the keyboard would, to whatever has
    the keyboard focus."""
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def click(node):
    """A click at the middle of node, where the program says it lies."""
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2, "b1c")
