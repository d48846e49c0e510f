# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca's user, from the first key to the last: starts speech-dispatcher, the
program and Orca, presses keys as a blind user does and checks what Orca
says, read from the lines "SPEECH OUTPUT: '...'" of Orca's debug output.

    orca_user.py PROGRAM SORVANTO_DISC DISC

Orca writes its debug output line by line only to a terminal: it gets one
(a pseudo-terminal) that this script reads. Every wait is on what Orca said,
against a deadline; exits 0 on success, 1 with the reason and everything
Orca said.
"""
import csv
import os
import pty
import re
import subprocess
import sys
import threading
import time
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_reader import description_lines, disc_titles, found_titles, spoken_details  # noqa: E402

DEADLINE_SECONDS = 30
# "SPEECH OUTPUT: 'text'" and the voice after it, if any.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\[?\{.*\}\]?|voice=\S*)?\s*$")


class Orca:
    """Orca running, and what it said, in order."""

    def __init__(self, log_path):
        self.spoken = []
        self.lines = []
        self.log = open(log_path, "w", encoding="utf-8")
        self.lock = threading.Condition()
        master, slave = pty.openpty()
        self.process = subprocess.Popen(
            ["orca", "--debug-file", os.ttyname(slave), "--disable", "braille",
             "--disable", "braille-monitor", "--disable", "main-window", "--disable", "splash-window"],
            stdin=subprocess.DEVNULL, stdout=slave, stderr=slave, close_fds=True)
        os.close(slave)
        self.master = master
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                with self.lock:
                    self.lock.notify_all()
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self.lock:
                for raw in lines:
                    line = raw.decode("utf-8", "replace").rstrip("\r")
                    self.log.write(line + "\n")
                    self.lines.append(line)
                    said = SPOKEN.search(line)
                    if said:
                        self.spoken.append(said.group(1))
                self.log.flush()
                self.lock.notify_all()

    def synthesized(self, since_line):
        """What Orca sent speech-dispatcher from debug line `since_line` on,
        its marks left out: Say All speaks that way alone."""
        with self.lock:
            lines = self.lines[since_line:]
        records, current = [], None
        for line in lines:
            if re.match(r"\d\d:\d\d:", line):
                current = None
                if "SPEECH DISPATCHER: Speaking '" in line:
                    current = []
                    records.append(current)
                    line = line.split("Speaking '", 1)[1]
            if current is not None:
                # The utterance ends with its </speak>; the voice follows.
                current.append(line.split("</speak>", 1)[0].strip())
                if "</speak>" in line:
                    current = None
        return [re.sub(r"<[^>]*>", "", "\n".join(record)) for record in records]

    def wait(self, what, match, since, seconds=DEADLINE_SECONDS):
        """Waits until a speech at or after position `since` makes `match`
        true (a string: equals it, but for the full stop Orca adds after a
        letter or digit); returns the position after it."""
        if isinstance(match, str):
            text = match.rstrip(".")
            match = lambda said: said.rstrip(". ") == text  # noqa: E731
        deadline = time.monotonic() + seconds
        with self.lock:
            while True:
                for at in range(since, len(self.spoken)):
                    if match(self.spoken[at]):
                        return at + 1
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    break
                self.lock.wait(min(left, 0.5))
        fail("Orca did not say " + what + ("" if self.process.poll() is None else " (Orca ended)"))


ORCA = None
PROGRAM = None


def fail(reason):
    print("orca_user: " + reason, file=sys.stderr)
    if PROGRAM is not None and PROGRAM.poll() is not None:
        print("orca_user: the program ended with %s" % PROGRAM.returncode, file=sys.stderr)
    if ORCA is not None:
        print("orca_user: Orca said:", file=sys.stderr)
        for text in ORCA.spoken:
            print("  " + text, file=sys.stderr)
        if not ORCA.spoken:
            print("orca_user: Orca's last output:", file=sys.stderr)
            for line in ORCA.lines[-30:]:
                print("  " + line, file=sys.stderr)
    sys.exit(1)


def key(name):
    """Presses a key as the user does, through the X server."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def wait_until(what, probe, seconds=DEADLINE_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def program_window():
    if PROGRAM.poll() is not None:
        fail("the program ended at its start with %s" % PROGRAM.returncode)
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(PROGRAM.pid), "--name",
                            "Sorvanto"], capture_output=True, text=True).stdout.split()
    return found[-1] if found else None


GENRES = ["指定なし", "アクションＲＰＧ", "アクションアドベンチャー", "アクションゲーム", "アドベンチャーゲーム",
          "シミュレーションＲＰＧ", "シミュレーションゲーム", "シューティングゲーム", "スポーツゲーム",
          "テーブルゲーム", "パズルゲーム", "レースゲーム", "ロールプレイングゲーム", "その他"]
SPORTS = 8


class Transcript:
    """Keys pressed and what Orca said after each, for the log."""

    def __init__(self):
        self.at = 0

    def press(self, name, *expected):
        """Presses a key and waits for each expected speech in turn."""
        start = len(ORCA.spoken)
        key(name)
        at = start
        for what in expected:
            at = ORCA.wait("%r after %s" % (what, name), what, at)
        print("[%s] %s" % (name, " | ".join(ORCA.spoken[start:at])))
        return at


def review(first, last, lines=12):
    """Reads the window line by line in Orca's flat review (its desktop
    keys: 8 and 9 of the keypad) until `last` is said; `first` must come
    before it. The next key that moves the focus leaves flat review."""
    start = len(ORCA.spoken)
    key("KP_Up")
    ORCA.wait("the current line in flat review", lambda said: True, start)
    for _ in range(lines):
        if any(last(said) for said in ORCA.spoken[start:]):
            break
        at = len(ORCA.spoken)
        key("KP_Prior")
        ORCA.wait("the next line in flat review", lambda said: True, at)
    said = ORCA.spoken[start:]
    print("[flat review] " + " | ".join(said))
    if not any(last(text) for text in said) or first not in said:
        fail("flat review did not read %s and what follows" % first)


def main():
    global ORCA, PROGRAM
    program, tool, disc = sys.argv[1:4]
    titles = disc_titles(tool, disc)
    found = found_titles(tool, disc, "--genre", str(SPORTS))
    if len(found) < 6:
        fail("the demo disc has too few sports titles: %d" % len(found))
    # The title opened: one of the first rows whose next title has movies,
    # for its play buttons after Ctrl+PageDown.
    opened_row = next((row for row in (1, 2, 3) if titles[found[row + 1]]["HasCM"]), None)
    if opened_row is None:
        fail("the demo disc has no sports title with movies among rows 2 to 4")

    home = os.environ["HOME"]
    # speech-dispatcher ends a minute after its last client (Orca) has gone,
    # should this script be ended before it can end it.
    speechd = subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--timeout", "60", "--config-dir",
         os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    PROGRAM = subprocess.Popen([program], cwd=disc, env=env)
    try:
        window = wait_until("the program's window", program_window)
        if speechd.poll() is not None:
            fail("speech-dispatcher ended at its start with %s" % speechd.returncode)
        ORCA = Orca(os.path.join(home, "orca-debug.out"))
        ORCA.wait("that it is on", "Screen reader on.", 0, 60)
        # The window comes to the front as a window manager brings it there.
        subprocess.run(["xdotool", "windowfocus", window], check=True)
        run(titles, found, opened_row)
    finally:
        for process in (PROGRAM, ORCA.process if ORCA else None, speechd):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()


def run(titles, found, opened_row):
    t = Transcript()
    at = ORCA.wait("the main window", "Sorvanto大百科 フレーム.", 0)
    ORCA.wait("the start page's link", "検索を開始するには ここを押してください リンク.", at)
    print("[start] " + " | ".join(ORCA.spoken))

    # The search page: the keyword box, then the Tab walk there and back.
    keyword = "キーワードを入力してください テキスト."
    t.press("Return", keyword)
    t.press("Tab", "検索 プッシュボタン.")
    t.press("shift+Tab", keyword)
    t.press("Tab", "検索 プッシュボタン.")
    t.press("Tab", "ゲームのジャンルを入力してください コンボボックス.", "指定なし.")
    # The genre by the arrows, the box closed: each new value is said.
    t.press("End", GENRES[-1] + ".")
    t.press("Home", GENRES[0] + ".")
    for genre in GENRES[1:SPORTS + 1]:
        t.press("Down", genre + ".")
    # And with the list open (on the item Orca is on already): a step down
    # and back up, chosen by Return.
    t.press("alt+Down")
    t.press("Down", GENRES[SPORTS + 1] + ".")
    t.press("Up", GENRES[SPORTS] + ".")
    t.press("Return")
    if any("パネル" in said for said in ORCA.spoken):
        fail("Orca called a control of the search page a panel")

    # The search: the count, the first row, three rows down.
    t.press("shift+Tab", "検索 プッシュボタン.")
    first = titles[found[0]]
    t.press("space", "検索結果 %d 件." % len(found), first["Title"] + ".", spoken_details(first) + ".")
    for row in (1, 2, 3):
        title = titles[found[row]]
        t.press("Down", title["Title"] + ".", spoken_details(title) + ".")
    for row in range(2, opened_row - 1, -1):
        t.press("Up", titles[found[row]]["Title"] + ".")

    # Enter on a title: its picture's link, named after it.
    opened = titles[found[opened_row]]
    t.press("Return", opened["Title"] + " リンク.", "パッケージインフォメーション.")
    # The sheet in flat review (Orca's review of what the window shows), line
    # by line down from the picture: the title, its platform and genre rows.
    review(opened["Title"], lambda said: said == GENRES[SPORTS])
    # Its description, a stop after the picture, read line by line.
    lines = description_lines(opened["Description"])
    t.press("Tab", "説明 read only テキスト.", lines[0] + ".")
    for line in lines[1:]:
        t.press("Down", line)
    # And whole, from its start, by Orca's Say All (the keypad's plus).
    # (The caret goes back before Orca hears the next key: the program
    # passes every key to Orca before it acts on it.)
    key("ctrl+Home")
    since = len(ORCA.lines)
    key("KP_Add")
    wait_until("Say All to read the description through",
               lambda: all(any(line in said for said in ORCA.synthesized(since)) for line in lines))
    print("[KP_Add] " + " | ".join(" ".join(said.split()) for said in ORCA.synthesized(since)))

    # Ctrl+PageDown: the next title's name.
    after = titles[found[opened_row + 1]]
    t.press("ctrl+Next", after["Title"] + " 見出し.")

    # Its first play button, pressed; the movie plays to its end.
    for name in ("リストに戻る", "前のタイトルへ", "次のタイトルへ"):
        t.press("Tab", name + " リンク.")
    t.press("Tab", lambda said: said.endswith("を再生 チェックボックス not checked."))
    t.press("space", "checked.")
    at = ORCA.wait("the movie's end", "not checked.", len(ORCA.spoken) - 1, 60)
    print("[the movie ends] " + ORCA.spoken[at - 1])

    # The package page from the title's picture, a cover in the viewer,
    # Escape, and back to the sheet and the list.
    for _ in range(5):
        key("shift+Tab")
    ORCA.wait("the title's picture again", after["Title"] + " リンク.", len(ORCA.spoken) - 6)
    t.press("Return", "ゲーム情報へ戻る リンク.")
    # Its texts in flat review, down to the last cover's name.
    last_cover = "背表紙" if after["BackCoverFile"] else "表紙"
    review("パッケージインフォメーション", lambda said: said.startswith(last_cover))
    t.press("Tab", "表紙 リンク.")
    # The viewer's window, named after the title and cover. (Its picture's
    # focus comes as X without a window manager passes the activation back
    # and forth between the windows, which Orca then may not say.)
    viewer = after["Title"] + " - 表紙"
    t.press("Return", viewer + " フレーム.")
    t.press("Escape", "表紙 リンク.")
    t.press("shift+Tab", "ゲーム情報へ戻る リンク.")
    t.press("Return", after["Title"] + " リンク.")
    t.press("Tab", "説明 read only テキスト.")
    t.press("Tab", "リストに戻る リンク.")
    t.press("Return", "検索結果 %d 件." % len(found), after["Title"] + ".")
    type_ahead_and_export(t, titles, found, opened_row + 1)
    print("orca_user: Orca said all it should, from the start page to the way back, type-ahead and the export")


def folded(title):
    """A title as type-ahead compares it: width and case folded, katakana as
    hiragana."""
    title = unicodedata.normalize("NFKC", title).lower()
    return "".join(chr(ord(c) - 0x60) if "ァ" <= c <= "ヶ" else c for c in title)


def next_beginning(titles, prefix, after):
    """The first row past `after`, round the list, whose title begins so."""
    for k in range(1, len(titles) + 1):
        row = (after + k) % len(titles)
        if folded(titles[row]).startswith(prefix):
            return row
    fail("the sports titles have none beginning with " + prefix)


def type_ahead_and_export(t, titles, found, row):
    """Type-ahead from the list's row cursor, a Latin letter, then after a
    pause a kana of a kana keyboard (half width): Orca says the title each
    reaches, with its details. Then the list leaves by the keyboard: the
    File menu (Alt+F), 「検索結果を書き出す…」, the save dialog and its file
    name, Enter; the file holds the list's titles in order."""
    listed = [titles[index]["Title"] for index in found]
    row = next_beginning(listed, "t", row)
    t.press("t", listed[row] + ".", spoken_details(titles[found[row]]) + ".")
    time.sleep(1.2)
    row = next_beginning(listed, "と", row)
    t.press("kana_TO", listed[row] + ".", spoken_details(titles[found[row]]) + ".")

    path = os.path.join(os.environ["HOME"], "検索結果.csv")
    if os.path.exists(path):
        fail(path + " is there before the export")
    # The menu opens on its first item, which Orca says.
    t.press("alt+f", lambda said: said.startswith("開く…"))
    for _ in range(6):
        start = len(ORCA.spoken)
        key("Down")
        said = ORCA.spoken[ORCA.wait("a menu item after Down", lambda said: True, start) - 1]
        print("[Down] " + said)
        if said.startswith("検索結果を書き出す…"):
            break
    else:
        fail("Down through the File menu never reached 「検索結果を書き出す…」")
    # The save dialog by its name, its file name box and the name there.
    t.press("Return", "検索結果を書き出す ダイアログ.", lambda said: said.startswith("ファイル名") and "テキスト" in said,
            lambda said: said.startswith("検索結果"))
    t.press("Return", "検索結果 %d 件." % len(found))
    wait_until("the written " + path, lambda: os.path.exists(path))
    with open(path, encoding="utf-8-sig", newline="") as file:
        rows = list(csv.reader(file))
    header, body = rows[0], rows[1:]
    written = [line[header.index("タイトル")] for line in body] if "タイトル" in header else None
    if written != listed:
        fail("the export wrote %r under %r, not the list's titles %r" % (written, header, listed))
    print("orca_user: the export wrote %d titles to %s" % (len(body), path))


if __name__ == "__main__":
    main()
