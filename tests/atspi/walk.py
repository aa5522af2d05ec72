"""Kestavon Setup as a screen reader meets it, checked from outside.

Walks the whole accessible tree of the main window (overview, then a
player's device page) and of every dialog the window opens, and fails on
any control that takes the keyboard focus but has no name, naming the path
of roles to it. Renames a player and switches its Wi-Fi through the
accessible interfaces alone, and checks with the command line tool that
the simulated player took both.

Run by tests/atspi/run-walk, which starts the display, the buses, the
players and the tool.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

import atspitree as tree
from atspitree import Atspi, WalkFailure

MAIN_WINDOW = "Kestavon Setup"
# Message boxes take the program's name as their title.
MESSAGE_BOX = "kestavon-setup"
# Seconds for the tool to come up on the bus and show its window, on a busy
# machine.
WINDOW_TIMEOUT_S = 60
# Seconds for a search to find every player: the first answers come within
# two polls of 2 s each.
SEARCH_TIMEOUT_S = 40
# Seconds for a dialog to open or close, or a page to be read and shown.
DIALOG_TIMEOUT_S = 30
# Seconds for the checks: the firewall tools and the test announcement
# wait at most 5 and 3 s, each tool once.
DIAGNOSE_TIMEOUT_S = 60
# Seconds for a command to reach the player and be read back.
PLAYER_TIMEOUT_S = 30
# The name the player is given; not one the players file uses.
NEW_NAME = "Den Speaker"
# Enough for an image the tool takes; nothing is sent.
IMAGE_BYTES = 64 * 1024
# Set nowhere, so the tool asks for the plan's network password.
PASSWORD_VARIABLE = "KESTAVON_WALK_PASSWORD"
# Keys, as X keysyms.
KEY_R = ord("r")
KEY_E = ord("e")
KEY_A = ord("a")


class ToolWalk:
    def __init__(self, pid, cli, players, plan, image):
        self.cli = cli
        self.players = players
        self.plan = plan
        self.image = image
        self.started = time.monotonic()
        self.problems = []
        tree.start()
        self.app = tree.find_application(pid, WINDOW_TIMEOUT_S)
        self.window = tree.wait_for(
            "the main window", lambda: tree.window_named(self.app, MAIN_WINDOW), WINDOW_TIMEOUT_S
        )

    # --- what is checked ---

    def check(self, where, node):
        found = tree.nameless_controls(node)
        print("%5.1f s  checked %s: %d nameless controls" % (self.elapsed(), where, len(found)))
        self.problems.extend("%s: %s" % (where, problem) for problem in found)

    def elapsed(self):
        return time.monotonic() - self.started

    # --- the main window ---

    def status_text(self):
        """The status line's sentence; the label is named "Status" and
        gives the sentence as its description."""
        label = tree.find(self.window, Atspi.Role.LABEL, "Status")
        if label is None:
            return ""
        return re.sub(r"<[^>]*>", "", label.get_description()).replace("\xa0", " ").strip()

    def wait_for_search(self):
        """Until the search has ended with every player found."""
        expected = "%d players found" % len(self.players)
        tree.wait_for(
            "the search to end with '%s' (the line says '%s')" % (expected, self.status_text()),
            lambda: self.status_text().startswith(expected),
            SEARCH_TIMEOUT_S,
        )

    def button(self, name, within=None):
        node = tree.wait_for(
            "the button '%s'" % name,
            lambda: tree.find(within or self.window, Atspi.Role.PUSH_BUTTON, name),
            DIALOG_TIMEOUT_S,
        )
        return node

    # --- dialogs ---

    def open_dialog(self, opener, title):
        """Opens a dialog by pressing a button (or by keys, when opener is
        a function) and waits for the window with that title; with no
        title, for any window that was not there before."""
        before = [w.get_name() for w in tree.top_level_windows(self.app)]
        if callable(opener):
            opener()
        else:
            tree.press(opener)

        def opened():
            for window in tree.top_level_windows(self.app):
                if window.get_name() == title or (title is None and window.get_name() not in before):
                    return window
            return None

        return tree.wait_for("the dialog '%s'" % (title or "new"), opened, DIALOG_TIMEOUT_S)

    def close_dialog(self, dialog, title, button):
        tree.press(self.button(button, dialog))
        tree.wait_for(
            "the dialog '%s' to close" % title,
            lambda: tree.window_named(self.app, title) is None,
            DIALOG_TIMEOUT_S,
        )

    def walk_dialog(self, opener, title, close_with, ready=None, where=None):
        dialog = self.open_dialog(opener, title)
        title = dialog.get_name()
        if ready:
            ready(dialog)
        self.check(where or "dialog '%s'" % title, dialog)
        self.close_dialog(dialog, title, close_with)

    def message_box(self, button, close_with):
        """A question or a message: its title is the program's name, so it is
        called by the button that asked it."""
        where = "message box of '%s'" % button.get_name()
        self.walk_dialog(button, MESSAGE_BOX, close_with, where=where)

    def file_chooser(self, opener, close_with="Cancel", ready=None):
        """The file chooser, whatever its title."""
        self.walk_dialog(opener, None, close_with, ready)

    # --- the player ---

    def player_info(self, address):
        done = subprocess.run(
            [self.cli, "--json", "--player", address, "info"],
            capture_output=True,
            text=True,
            timeout=PLAYER_TIMEOUT_S,
        )
        if done.returncode != 0:
            return None
        # One entry per player asked: {player, ok, result, error}.
        return json.loads(done.stdout)[0]["result"]

    def wait_for_player(self, what, address, condition):
        last = {}

        def look():
            info = self.player_info(address)
            last["info"] = info
            return info is not None and condition(info)

        try:
            tree.wait_for(what, look, PLAYER_TIMEOUT_S)
        except WalkFailure as failure:
            raise WalkFailure("%s; the player last said %s" % (failure, last.get("info")))

    # --- the steps ---

    def walk_overview(self):
        self.wait_for_search()
        self.check("main window with the overview", self.window)
        self.walk_dialog(self.button("About Kestavon Setup"), "About Kestavon Setup", "OK")
        self.walk_dialog(self.button("Scan range"), "Scan range", "Cancel")

        def checks_done(dialog):
            tree.wait_for(
                "the checks to end",
                lambda: tree.states(self.button("Run again", dialog)).contains(
                    Atspi.StateType.ENABLED
                ),
                DIAGNOSE_TIMEOUT_S,
            )

        self.walk_dialog(self.button("Diagnose"), "Diagnose", "Close", ready=checks_done)
        # Closing the checks searches again.
        self.wait_for_search()

        # By its role alone: its name is what the walk checks.
        table = tree.find(self.window, Atspi.Role.TABLE)
        if table is None:
            raise WalkFailure("the overview has no table of players")
        for row in range(tree.row_count(table)):
            tree.select_row(table, row)
        self.check("overview with every player chosen", self.window)
        self.walk_dialog(self.from_tools_menu(KEY_R), "Rename players", "Cancel")
        self.file_chooser(self.from_tools_menu(KEY_E))

        def choose_plan(chooser):
            self.type_file_name(chooser, self.plan)

        self.walk_dialog(self.from_tools_menu(KEY_A), None, "Open", ready=choose_plan)

        # The plan's network password is in no environment variable: asked.
        prompt = tree.wait_for(
            "the dialog 'Network password'",
            lambda: tree.window_named(self.app, "Network password"),
            DIALOG_TIMEOUT_S,
        )
        self.check("dialog 'Network password'", prompt)
        password = tree.find(prompt, Atspi.Role.PASSWORD_TEXT, "Password")
        if password is None:
            raise WalkFailure("the password prompt has no box 'Password'")
        tree.set_text(password, "walk-secret")
        self.close_dialog(prompt, "Network password", "OK")

        def dry_run_done(dialog):
            tree.wait_for(
                "the plan's dry run to end",
                lambda: tree.states(self.button("Close", dialog)).contains(Atspi.StateType.ENABLED),
                DIALOG_TIMEOUT_S,
            )

        dialog = tree.wait_for(
            "the dialog 'Apply plan'", lambda: tree.window_named(self.app, "Apply plan"), DIALOG_TIMEOUT_S
        )
        dry_run_done(dialog)
        self.check("dialog 'Apply plan'", dialog)
        self.close_dialog(dialog, "Apply plan", "Close")
        self.walk_firmware_batch()
        self.message_box(self.button("Switch Wi-Fi off for the chosen players"), "No")
        self.message_box(self.button("Restart the chosen players"), "No")

    def walk_firmware_batch(self):
        """The chosen players' firmware update, up to its question for the
        version the image brings: its name tells none."""
        firmware = self.button("Update the firmware of the chosen players")

        def choose_image(chooser):
            self.type_file_name(chooser, self.image)

        self.walk_dialog(firmware, None, "Open", ready=choose_image)
        version = tree.wait_for(
            "the question for the expected version",
            lambda: tree.window_named(self.app, MESSAGE_BOX),
            DIALOG_TIMEOUT_S,
        )
        self.check("expected version question of 'Update the firmware'", version)
        self.close_dialog(version, MESSAGE_BOX, "Cancel")

    def type_file_name(self, chooser, path):
        name = tree.find(chooser, Atspi.Role.TEXT, "File name")
        if name is None:
            raise WalkFailure("the file chooser has no 'File name' box")
        tree.set_text(name, path)

    def from_tools_menu(self, letter):
        """Opens the overview's Tools menu through its action and picks an
        entry by its underlined letter, as the keyboard would."""
        tools = self.button("Inventory, plans and renames")

        def open_entry():
            tree.open_menu(tools, DIALOG_TIMEOUT_S)
            tree.key(letter)

        return open_entry

    def open_device_page(self, name):
        device_list = tree.find(self.window, Atspi.Role.LIST, "Device List")
        if device_list is None:
            raise WalkFailure("the device list is not there")
        lines = [tree.describe(c) for c in tree.children(device_list)]
        for row, line in enumerate(tree.children(device_list)):
            if line.get_name() == name:
                tree.select_row(device_list, row)
                break
        else:
            raise WalkFailure("no line '%s' in the device list (it holds %s)" % (name, lines))
        return tree.wait_for(
            "the device page of '%s'" % name,
            lambda: tree.find(self.window, Atspi.Role.PUSH_BUTTON, "go to wifi selection"),
            DIALOG_TIMEOUT_S,
        )

    def walk_device_page(self, player):
        self.open_device_page(player["name"])
        self.check("main window with the device page of '%s'" % player["name"], self.window)
        self.walk_dialog(self.button("Lan Setup"), "Lan Setup", "close")
        self.walk_dialog(self.button("Wifi Setup"), "Wifi Setup", "close")
        self.walk_dialog(
            self.button("Update"),
            "Firmware Update",
            "Cancel",
            ready=lambda dialog: self.file_chooser(self.button("Choose File", dialog)),
        )
        self.message_box(self.button("Reboot"), "No")

        ap_list = self.open_dialog(self.button("go to wifi selection"), "Wifi Network Selection")
        self.check("dialog 'Wifi Network Selection'", ap_list)
        # A row opens its settings on a click only; the click lands where
        # the row's first cell says it is.
        networks = tree.find(ap_list, Atspi.Role.TREE_TABLE) or tree.find(ap_list, Atspi.Role.TREE)
        if networks is None:
            raise WalkFailure("the Wi-Fi network list is not there")
        for row in range(tree.row_count(networks)):
            cell = Atspi.Table.get_accessible_at(networks, row, 0)
            self.walk_dialog(lambda: tree.click(cell), "Ap Setting", "Close")
        self.walk_dialog(self.button("Other Access Point", ap_list), "Ap Setting", "Close")
        self.close_dialog(ap_list, "Wifi Network Selection", "Close")

    def rename(self, player):
        address = player["address"]
        entry = tree.find(self.window, Atspi.Role.TEXT, "new name")
        if entry is None:
            raise WalkFailure("the device page has no entry 'new name'")
        tree.set_text(entry, NEW_NAME)
        tree.press(self.button("apply"))
        self.wait_for_player(
            "the player to take the name '%s'" % NEW_NAME,
            address,
            lambda info: info["devicename"] == NEW_NAME,
        )
        tree.wait_for(
            "the device list to show '%s'" % NEW_NAME,
            lambda: tree.find(self.window, Atspi.Role.LIST_ITEM, NEW_NAME),
            DIALOG_TIMEOUT_S,
        )
        print("renamed %s to '%s'" % (address, NEW_NAME))

    def switch_wifi(self, player):
        box = tree.find(self.window, Atspi.Role.CHECK_BOX)
        if box is None:
            raise WalkFailure("the device page has no check box for Wi-Fi")
        was_off = tree.states(box).contains(Atspi.StateType.CHECKED)
        tree.act(box, "Toggle")
        # A question may come first; it is answered yes.
        wanted = 1 if was_off else 0
        self.wait_for_player(
            "the player's Wi-Fi to be %s" % ("on" if wanted else "off"),
            player["address"],
            lambda info: self.answer_boxes() or int(info["wifionoff"]) == wanted,
        )
        # The box shows what the player now says: ticked is off.
        if tree.states(box).contains(Atspi.StateType.CHECKED) != (wanted == 0):
            raise WalkFailure("the Wi-Fi box does not show what the player took")
        print("switched the Wi-Fi of %s %s" % (player["address"], "on" if wanted else "off"))

    def answer_boxes(self):
        box = tree.window_named(self.app, MESSAGE_BOX)
        if box is not None:
            self.check("message box", box)
            for answer in ("Yes", "OK"):
                button = tree.find(box, Atspi.Role.PUSH_BUTTON, answer)
                if button is not None:
                    tree.press(button)
                    break
        return False

    def run(self):
        self.walk_overview()
        first = self.players[0]
        self.walk_device_page(first)
        self.rename(first)
        self.switch_wifi(first)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--players", required=True)
    args = parser.parse_args()
    with open(args.players, encoding="utf-8") as players_file:
        players = json.load(players_file)
    started = time.monotonic()
    walk = None
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        # A plan for the last player that changes its name and its network:
        # its dry run fills the plan's dialog without sending anything.
        plan = os.path.join(folder, "site.json")
        with open(plan, "w", encoding="utf-8") as plan_file:
            entry = {
                "udn": players[-1]["udn"],
                "name": NEW_NAME,
                "accessPoint": {
                    "essid": "Kestavon Home",
                    "encryption": "WPA2",
                    "passwordEnv": PASSWORD_VARIABLE,
                },
            }
            json.dump([entry], plan_file)
        try:
            # A firmware image whose name gives no version.
            image = os.path.join(folder, "image.bin")
            with open(image, "wb") as image_file:
                image_file.write(b"KSFW\n" + bytes(IMAGE_BYTES))
            walk = ToolWalk(args.pid, args.cli, players, plan, image)
            walk.run()
        except WalkFailure as failure:
            failed = True
            print("FAILED: %s" % failure, file=sys.stderr)
            if walk is not None:
                for window in tree.top_level_windows(walk.app):
                    print("The window as shown then:\n%s" % tree.outline(window), file=sys.stderr)
    if walk is not None and walk.problems:
        failed = True
        print("FAILED: controls a screen reader cannot name:", file=sys.stderr)
        for problem in walk.problems:
            print("  " + problem, file=sys.stderr)
    if failed:
        return 1
    print("passed in %.0f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
