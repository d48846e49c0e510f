# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Types Japanese into the running program through the input method, as its
user does: the mouse reaches the search page (the toolbar's 検索), xdotool
types `tenisu`, Space converts it, Enter commits it (and must not search),
Enter searches. Once at the keyword box resting as its face, once in the box
clicked open. The program is read over AT-SPI: the box's text, and the title
list, named 「検索結果 N 件」, with a row per title.

Then type-ahead in the list of every title, 「ひらがなとカタカナを区別しない」
turned on from the keyboard (表示 by Alt+V, the item by its K): mozc, in
hiragana in the list too, commits `te` as 「て」, which moves the row cursor to
the first title whose folded title begins so (a katakana one); `toramuno`
committed at once after it goes on from there to 「てとらむの」; after a pause of
a second `te` starts afresh, past the cursor. The cursor is the list's
selected row, in view; no committing Enter opens a title.

    ime_driver.py PID SORVANTO_DISC DISC

Every wait polls a condition against a deadline; exits 0 on success, 1 with
the reason.
"""
import json
import os
import subprocess
import sys
import time
import unicodedata

import pyatspi
from gi.repository import GLib

DEADLINE_SECONDS = 40
KEYWORD = "キーワードを入力してください"
MAIN_WINDOW = "Sorvanto大百科"


def fail(reason):
    print("ime_driver: FAIL: " + reason, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, seconds=DEADLINE_SECONDS):
    deadline = time.monotonic() + seconds
    last = None
    while time.monotonic() < deadline:
        pump()
        try:
            found = probe()
        except Exception as error:  # the tree changes under a reader; ask again
            last, found = error, None
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for %s%s" % (what, " (%s)" % last if last else ""))


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def find(root, test):
    root.clear_cache()
    return pyatspi.findDescendant(root, lambda a: a is not None and test(a))


def app_of(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def click(accessible):
    """A left click at the middle of what the reader sees, by the mouse."""
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
    xdotool("click", "1")


def keyword_edit(app):
    """The keyword box's edit box: of the editable objects of that name, the
    narrowest (the edit box lies inside its face, should the face read as
    an editable text too)."""
    app.clear_cache()
    edits = pyatspi.findAllDescendants(
        app, lambda a: a is not None and a.name == KEYWORD and "EditableText" in a.get_interfaces())
    if not edits:
        return None
    return min(edits, key=lambda a: a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[2])


def keyword_text(app):
    edit = keyword_edit(app)
    if edit is None:
        return None
    text = edit.queryText()
    return text.getText(0, text.characterCount)


def focused(app, name):
    node = find(app, lambda a: a.name == name and a.getState().contains(pyatspi.STATE_FOCUSED))
    return node is not None


def toolbar_search(app, frame):
    """The toolbar's 検索: the push button of that name nearest the top."""
    buttons = pyatspi.findAllDescendants(
        frame, lambda a: a is not None and a.name == "検索" and a.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(a))
    if not buttons:
        return None
    return min(buttons, key=lambda b: b.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)[1])


def title_list(app):
    return find(app, lambda a: a.name.startswith("検索結果 ") and a.getRole() == pyatspi.ROLE_LIST and showing(a))


def input_method_active():
    """fcitx5's state for the focused input context: 2 is active."""
    state = subprocess.run(["fcitx5-remote"], capture_output=True, text=True).stdout.strip()
    return state == "2"


def search_by_input_method(app, frame, expected, at_face):
    where = "at the resting face" if at_face else "in the clicked box"
    wait_for("the toolbar's 検索", lambda: toolbar_search(app, frame))
    click(toolbar_search(app, frame))
    wait_for("the keyword box's focus", lambda: focused(app, KEYWORD))
    # At rest: the face has the focus, its edit box is hidden.
    edit = wait_for("the keyword box's edit box", lambda: keyword_edit(app))
    if showing(edit):
        fail("the search page opened by the toolbar shows the keyword box's edit box, not its face at rest")
    if not at_face:
        face = find(app, lambda a: a.name == KEYWORD and showing(a) and a.getState().contains(pyatspi.STATE_FOCUSED))
        click(face)
        wait_for("the edit box open", lambda: showing(keyword_edit(app)))
        # What the last search left in the box goes, by the keys.
        xdotool("key", "ctrl+a", "BackSpace")
        wait_for("the box emptied", lambda: keyword_text(app) == "")
    wait_for("the input method active " + where, input_method_active)
    if at_face:
        # The input method's own switch keys work at the face: off, and on.
        for switch, name in (("ctrl+space", "Ctrl+Space"), ("Zenkaku_Hankaku", "全角/半角")):
            xdotool("key", switch)
            wait_for(name + " at the face turning the input method off", lambda: not input_method_active())
            xdotool("key", switch)
            wait_for(name + " at the face turning the input method on", input_method_active)

    xdotool("type", "--delay", "120", "tenisu")
    xdotool("key", "--delay", "300", "space")
    # The committing Enter: the text is the conversion's, and no search ran.
    xdotool("key", "Return")
    committed = wait_for("the committed text " + where, lambda: keyword_text(app) or None)
    if committed != "テニス":
        fail("typed %s, the box holds %r, not テニス" % (where, committed))
    time.sleep(1.0)
    pump()
    if title_list(app) is not None:
        fail("the Enter that committed the conversion %s also searched" % where)
    xdotool("key", "Return")
    count = "検索結果 %d 件" % len(expected)
    found = wait_for("the list " + count, lambda: title_list(app))
    if found.name != count:
        fail("typed %s, the search shows %s, not %s" % (where, found.name, count))
    rows = [child.name for child in found if child is not None and child.getRole() == pyatspi.ROLE_LIST_ITEM]
    if rows != expected:
        fail("typed %s, the titles are %r, not %r" % (where, rows, expected))
    print("ime_driver: typed %s: %s, %s" % (where, count, "、".join(expected)))


def folded(title):
    """A title as type-ahead compares it: width and case folded, katakana as
    hiragana."""
    title = unicodedata.normalize("NFKC", title).lower()
    return "".join(chr(ord(c) - 0x60) if "ァ" <= c <= "ヶ" else c for c in title)


def first_beginning(titles, prefix, start):
    """The first row from `start` on, round the list, whose title begins with
    the prefix."""
    for k in range(len(titles)):
        row = (start + k) % len(titles)
        if folded(titles[row]).startswith(prefix):
            return row
    fail("the disc has no title beginning with %s" % prefix)


def cursor_row(rows):
    """The list's row cursor as readers see it: its one selected row."""
    rows.clear_cache()
    selected = rows.queryTable().getSelectedRows()
    return selected[0] if len(selected) == 1 else None


def in_view(rows, row):
    x, y, width, height = rows.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    item = rows.getChildAtIndex(row)
    ix, iy, iwidth, iheight = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return iheight > 0 and y <= iy and iy + iheight <= y + height


def fold_kana_on_by_keys(app):
    """表示 by its Alt+V, 「ひらがなとカタカナを区別しない」 by its K; kept in the
    settings."""
    xdotool("key", "alt+v")
    item = wait_for("the 表示 menu", lambda: find(app, lambda a: a.name.startswith("ひらがなとカタカナを区別しない")
                                                  and showing(a)))
    if item.getState().contains(pyatspi.STATE_CHECKED):
        fail("「ひらがなとカタカナを区別しない」 was on before it was turned on")
    xdotool("key", "k")
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "sorvanto", "sorvanto.conf")

    def kept():
        with open(settings, encoding="utf-8") as file:
            return "FoldKana=true" in file.read()
    wait_for("「ひらがなとカタカナを区別しない」 kept on in " + settings, kept)


def type_ahead_by_input_method(app, frame, titles):
    fold_kana_on_by_keys(app)
    # Every title: the keyword box emptied, Enter.
    click(wait_for("the toolbar's 検索", lambda: toolbar_search(app, frame)))
    face = wait_for("the keyword box's face", lambda: find(
        app, lambda a: a.name == KEYWORD and showing(a) and a.getState().contains(pyatspi.STATE_FOCUSED)))
    click(face)
    wait_for("the edit box open", lambda: showing(keyword_edit(app)))
    xdotool("key", "ctrl+a", "BackSpace")
    wait_for("the box emptied", lambda: keyword_text(app) == "")
    xdotool("key", "Return")
    count = "検索結果 %d 件" % len(titles)
    rows = wait_for("the list of every title, " + count, lambda: find(
        app, lambda a: a.name == count and a.getRole() == pyatspi.ROLE_LIST and showing(a)))
    wait_for("the list's focus", lambda: rows.getState().contains(pyatspi.STATE_FOCUSED))
    wait_for("the input method active in the list", input_method_active)

    def typed(keys, delay, row, what, typing_goes_on=False):
        xdotool("type", "--delay", str(delay), keys)
        xdotool("key", "Return")
        wait_for("the row cursor on row %d (%s) after %s" % (row, titles[row], what),
                 lambda: cursor_row(rows) == row)
        if not in_view(rows, row):
            fail("type-ahead left row %d (%s) out of view" % (row, titles[row]))
        print("ime_driver: type-ahead: %s: row %d, %s" % (what, row, titles[row]))
        if typing_goes_on:
            return  # the next keys come before a pause
        time.sleep(0.3)
        pump()
        if title_list(app) is None or not showing(rows):
            fail("the Enter that committed %s opened a title" % what)

    first = first_beginning(titles, "て", 0)
    if folded(titles[first]) == titles[first]:
        fail("the first title beginning with て is %s, not one in katakana" % titles[first])
    typed("te", 60, first, "「て」", typing_goes_on=True)
    # At once: the typing goes on.
    typed("toramuno", 20, first_beginning(titles, "てとらむの", first), "「とらむの」 after 「て」")
    time.sleep(1.5)
    cursor = cursor_row(rows)
    typed("te", 60, first_beginning(titles, "て", cursor + 1), "「て」 after a pause")


def main():
    pid, tool, disc = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    dump = subprocess.run([tool, "dump", disc + "/DBFile"], check=True, capture_output=True, text=True).stdout
    titles = [json.loads(line)["Title"] for line in dump.splitlines()]
    out = subprocess.run([tool, "find", disc + "/DBFile", "--keyword", "テニス"], check=True, capture_output=True,
                         text=True).stdout
    expected = [titles[int(index)] for index in out.split()]
    if not expected:
        fail("the disc has no title for テニス")

    app = wait_for("the program on the accessibility bus", lambda: app_of(pid))
    frame = wait_for("the main window", lambda: find(app, lambda a: a.name == MAIN_WINDOW
                                                     and a.getRole() == pyatspi.ROLE_FRAME))
    search_by_input_method(app, frame, expected, at_face=True)
    search_by_input_method(app, frame, expected, at_face=False)
    type_ahead_by_input_method(app, frame, titles)


main()
