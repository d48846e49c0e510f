# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's ears on the running program, over AT-SPI: it hears what
the program's events say (the focus, a choice's new text, a window coming to
the front, a value) as a reader announces it, and uses the program with the
keyboard and the accessibility actions alone.

    atspi_reader.py PID SORVANTO_DISC DISC

It chooses genre スポーツゲーム and a price range, runs the search, hears the
count, moves three rows and hears each title with its details, opens one,
reads its description line by line through the Text interface, opens the
front cover in the viewer, closes it and goes back to the list, where it
types letters and hears the rows the type-ahead moves to. What it must
hear comes from the disc itself, through sorvanto-disc dump and find.

Every wait pumps the events against a deadline; exits 0 on success, 1 with
the reason and what was heard.
"""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

DEADLINE_SECONDS = 30

# Full-width Latin letters and digits as their ASCII, as the search folds them.
FULL_WIDTH = {code: code - 0xFEE0 for code in range(0xFF01, 0xFF5F)}
# Key symbols (X keysyms) a user presses.
RETURN, TAB, DOWN, END, ESCAPE = 0xFF0D, 0xFF09, 0xFF54, 0xFF57, 0xFF1B


class Reader:
    """Turns the program's events into what a reader says, in order."""

    def __init__(self, pid):
        self.pid = pid
        self.heard = []  # (kind, text) in the order announced
        self.focused = None
        pyatspi.Registry.registerEventListener(
            self.on_event, "focus:", "object:text-changed:insert", "object:property-change:accessible-value",
            "window:activate")

    def on_event(self, event):
        try:
            source = event.source
            if event.type.startswith("focus"):
                self.focused = source
                self.heard.append(("focus", describe(source)))
            elif event.type.startswith("object:text-changed:insert"):
                if same(source, self.focused):
                    self.heard.append(("text", str(event.any_data)))
            elif event.type.startswith("object:property-change:accessible-value"):
                if same(source, self.focused):
                    self.heard.append(("value", value_of(source)))
            elif event.type.startswith("window:activate"):
                self.heard.append(("window", source.name))
        except Exception as error:  # an object gone while it was read
            self.heard.append(("error", str(error)))

    def pump(self, seconds=0.0):
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def expect(self, what, kind, match, since):
        """Waits until an announcement of `kind` after position `since` makes
        `match` true; returns it and the position after it."""
        deadline = time.monotonic() + DEADLINE_SECONDS
        while time.monotonic() < deadline:
            self.pump(0.05)
            for at in range(since, len(self.heard)):
                heard_kind, text = self.heard[at]
                if heard_kind == kind and match(text):
                    return text, at + 1
        fail("did not hear " + what)

    def app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.pid:
                return app
        return None


READER = None


def fail(reason):
    print("atspi_reader: " + reason, file=sys.stderr)
    if READER is not None:
        print("atspi_reader: heard:", file=sys.stderr)
        for kind, text in READER.heard:
            print("  %s: %s" % (kind, text), file=sys.stderr)
    sys.exit(1)


def same(a, b):
    try:
        return a is not None and b is not None and a.path == b.path
    except Exception:
        return False


def value_of(accessible):
    """A value as a reader says it: a choice's text, a zoom's percent."""
    role = accessible.getRole()
    if role == pyatspi.ROLE_COMBO_BOX:
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    if "Value" in accessible.get_interfaces():
        return "%g" % accessible.queryValue().currentValue
    return ""


def describe(accessible):
    """What a reader announces on the focus: name, role, value, details."""
    parts = [accessible.name, accessible.getRoleName()]
    value = value_of(accessible)
    if value:
        parts.append(value)
    if accessible.description:
        parts.append(accessible.description)
    return " | ".join(parts)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def find(root, name, *roles):
    root.clear_cache()
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.name == name and (not roles or a.getRole() in roles) and showing(a))


def wait_for(what, probe):
    deadline = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes under a reader; ask again
            found = None
        if found:
            return found
        READER.pump(0.2)
    fail("timed out waiting for " + what)


def press(accessible):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() == "press":
            actions.doAction(i)
            return
    fail("no press action on " + accessible.name)


def key(symbol, times=1):
    for _ in range(times):
        pyatspi.Registry.generateKeyboardEvent(symbol, None, pyatspi.KEY_SYM)
        READER.pump(0.15)


# What the disc says, through the disc tool: the titles as dump writes them.
def disc_titles(tool, disc):
    dump = subprocess.run([tool, "dump", disc + "/DBFile"], check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in dump.splitlines()]


def found_titles(tool, disc, *criteria):
    out = subprocess.run([tool, "find", disc + "/DBFile", *criteria], check=True, capture_output=True,
                         text=True).stdout
    return [int(line) for line in out.split()]


def spoken_details(title):
    """A row's details in words, from the record as dump gives it."""
    words = []
    if 1 <= title["Platform"] <= 7:
        words.append("機種" + chr(0xFF21 + title["Platform"] - 1))
    words.append("スポーツゲーム")
    if title["Price"] == 0:
        words.append("価格未定")
    else:
        words.append("{:,}円（{}）".format(title["Price"], "税込" if title["PriceTax"] == 1 else "税別"))
    if title["ReleaseDate"] == 0:
        words.append("発売日未定")
    else:
        year, month, day = (int(part) for part in title["ReleaseDateText"].split("/"))
        words.append("%d年%d月%d日発売" % (year, month, day))
    if title["HasCM"] or title["HasDemo"] or title["HasGraph"]:
        words.append("映像あり")
    return "、".join(words)


def description_lines(description):
    """The description's lines as the sheet shows them: CR ends a line, the
    font escapes draw nothing, \\xNNN (decimal) and \\x$HH (hexadecimal)
    insert the character of that code."""
    lines = []
    for raw in description.split("\r"):
        line, i = "", 0
        while i < len(raw):
            if raw[i] == "\\" and i + 1 < len(raw):
                letter = raw[i + 1]
                if letter in "ain":
                    i += 2
                    continue
                if letter == "x":
                    code = raw[i + 2:i + 5]
                    value = int(code[1:], 16) if code.startswith("$") else int(code)
                    line += bytes([value % 256]).decode("cp1252")
                    i += 5
                    continue
                line += letter
                i += 2
                continue
            line += raw[i]
            i += 1
        if line:
            lines.append(line)
    return lines


def read_by_line(accessible):
    text = accessible.queryText()
    lines, offset = [], 0
    while offset < text.characterCount:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        if end <= offset:
            fail("reading the description stopped at offset %d" % offset)
        lines.append(line.rstrip("\n"))
        offset = end
    return lines


def bring_to_front(frame):
    """Clicks the window, as a user brings it to the front, until a reader
    hears it come there. A window the program made active at its start,
    before this reader listened, is at the front already: a click on it
    changes nothing and so says nothing."""
    deadline = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < deadline:
        if frame.getState().contains(pyatspi.STATE_ACTIVE):
            return
        extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if extents.width > 0 and extents.height > 0:
            pyatspi.Registry.generateMouseEvent(extents.x + 20, extents.y + extents.height - 20, "b1c")
        READER.pump(1.0)
        if any(kind == "window" and text == "Sorvanto大百科" for kind, text in READER.heard):
            return
    fail("did not hear the window")


def main():
    global READER
    pid, tool, disc = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    READER = Reader(pid)
    app = wait_for("the program on the accessibility bus", READER.app)
    frame = wait_for("the main window", lambda: find(app, "Sorvanto大百科", pyatspi.ROLE_FRAME))
    titles = disc_titles(tool, disc)
    found = found_titles(tool, disc, "--genre", "8", "--price-from", "3000", "--price-to", "9000")
    if len(found) < 5:
        fail("the demo disc has too few sports titles between 3,000 and 9,000 yen: %d" % len(found))

    bring_to_front(frame)
    at = 0

    # Enter starts; the search page opens on the keyword box.
    key(RETURN)
    _, at = READER.expect("the keyword box", "focus", lambda t: t.startswith("キーワードを入力してください"), at)

    # The genre box, and スポーツゲーム chosen from its list.
    key(TAB, 2)
    _, at = READER.expect("the genre box", "focus",
                          lambda t: t == "ゲームのジャンルを入力してください | combo box | 指定なし", at)
    genre = find(app, "ゲームのジャンルを入力してください", pyatspi.ROLE_COMBO_BOX)
    choices = genre.getChildAtIndex(0)
    if choices.getRole() != pyatspi.ROLE_LIST or choices.childCount != 14:
        fail("the genre box's list has %d items" % choices.childCount)
    press(next(item for item in choices if item.name == "スポーツゲーム"))
    _, at = READER.expect("the chosen genre", "text", lambda t: t == "スポーツゲーム", at)

    # The price range by the keys: 3,000円 to the last, 9,000円.
    key(TAB, 4)
    _, at = READER.expect("the lower price box", "focus", lambda t: t.startswith("価格を入力してください（から）"), at)
    # A closed box's new choice: its text changes, and the reader's focus
    # goes to the chosen item of its list.
    key(DOWN, 3)
    for price in ("1,000円", "2,000円", "3,000円"):
        _, at = READER.expect("the lower price " + price, "focus", lambda t, p=price: t == p + " | list item", at)
    key(TAB)
    _, at = READER.expect("the upper price box", "focus", lambda t: t.startswith("価格を入力してください（まで）"), at)
    key(END)
    _, at = READER.expect("the upper price", "text", lambda t: t == "9,000円", at)
    _, at = READER.expect("the upper price's item", "focus", lambda t: t == "9,000円 | list item", at)

    # The search: the count, then the row under the cursor.
    panel = find(app, "映像", pyatspi.ROLE_CHECK_BOX).parent
    press(find(panel, "検索", pyatspi.ROLE_PUSH_BUTTON))
    count = "検索結果 %d 件" % len(found)
    _, at = READER.expect("the count", "focus", lambda t: t == count + " | list", at)
    first = titles[found[0]]
    _, at = READER.expect("the first row", "focus",
                          lambda t: t == "%s | list item | %s" % (first["Title"], spoken_details(first)), at)

    # Three rows down, each title with its details.
    for row in (1, 2, 3):
        key(DOWN)
        title = titles[found[row]]
        _, at = READER.expect("row %d" % row, "focus",
                              lambda t, s=title: t == "%s | list item | %s" % (s["Title"], spoken_details(s)), at)

    # Open it: the focus on its picture, a link named after the title; the
    # sheet, named after it too; its description by line.
    opened = titles[found[3]]
    picture_link = opened["Title"] + " | link | パッケージインフォメーション"
    key(RETURN)
    _, at = READER.expect("the detail page", "focus", lambda t: t == picture_link, at)
    sheet = wait_for("the sheet", lambda: find(app, opened["Title"], pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL))
    expected = description_lines(opened["Description"])
    texts = [child for child in pyatspi.findAllDescendants(sheet, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
             if child.name.split("\n")[0] == expected[0]]
    if not texts:
        fail("no text of the sheet starts with " + expected[0])
    lines = read_by_line(texts[0])
    if lines != expected:
        fail("the description read by line is %r, not %r" % (lines, expected))

    # The package page from the title's picture; the front cover by Tab and
    # Enter, in the viewer; Escape closes it.
    press(find(app, opened["Title"], pyatspi.ROLE_LINK))
    _, at = READER.expect("the package page", "focus", lambda t: t.startswith("ゲーム情報へ戻る | link"), at)
    key(TAB)
    _, at = READER.expect("the front cover", "focus", lambda t: t == "表紙 | link | 拡大表示", at)
    key(RETURN)
    viewer = opened["Title"] + " - 表紙"
    _, at = READER.expect("the viewer's window", "window", lambda name: name == viewer, at)
    zoom, at = READER.expect("the cover in the viewer", "focus", lambda t: t.startswith(viewer + " | image | "), at)
    picture = READER.focused
    picture.queryValue().currentValue = 100.0
    _, at = READER.expect("the zoom set to 1:1", "value", lambda v: v == "100", at)
    key(ESCAPE)
    _, at = READER.expect("the front cover again", "focus", lambda t: t == "表紙 | link | 拡大表示", at)

    # Back to the sheet and the list: the cursor on the title viewed last.
    press(find(app, "ゲーム情報へ戻る", pyatspi.ROLE_LINK))
    _, at = READER.expect("the detail page again", "focus", lambda t: t == picture_link, at)
    press(find(app, "リストに戻る", pyatspi.ROLE_LINK))
    _, at = READER.expect("the count again", "focus", lambda t: t == count + " | list", at)
    _, at = READER.expect("the row viewed last", "focus", lambda t: t.startswith(opened["Title"] + " | list item"), at)

    # Type-ahead: a letter moves the cursor to the next title that begins
    # with it, full-width letters alike; after a pause, another afresh.
    heard_rows = []
    start = 3  # the row viewed last
    for letter, pause in ((ord("h"), 0), (ord("e"), 1.2)):
        READER.pump(pause)
        key(letter)
        upper = chr(letter).upper()
        row = next(r for k in range(1, len(found) + 1)
                   for r in [(start + k) % len(found)]
                   if titles[found[r]]["Title"].translate(FULL_WIDTH).upper().startswith(upper))
        title = titles[found[row]]
        _, at = READER.expect("the row typed ahead to", "focus",
                              lambda t, s=title: t == "%s | list item | %s" % (s["Title"], spoken_details(s)), at)
        heard_rows.append(row)
        start = row
    print("atspi_reader: heard the search, three rows, the description by line, the cover and the way back "
          "(zoom heard as %s), and the rows %s typed ahead to" % (zoom.split(" | ")[2], heard_rows))


if __name__ == "__main__":
    main()
