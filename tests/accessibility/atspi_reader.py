"""Reads the running program's accessible tree over AT-SPI as a screen reader
does: opens the search page with the title page's start link, finds the
search page's controls by their Japanese names and presses 検索 through its
accessibility action, which brings the list page to the front.

    atspi_reader.py PID        (the program's process id)

Every wait polls against a deadline; exits 0 on success, 1 with the reason.
"""
import sys
import time

import pyatspi

DEADLINE_SECONDS = 60


def fail(reason):
    print("atspi_reader: " + reason, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    deadline = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes under a reader; ask again
            found = None
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def program(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def find(root, name, *roles):
    """The showing control under root of that name and one of the roles, read
    afresh."""
    root.clear_cache()
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.name == name and a.getRole() in roles and showing(a))


def press(accessible):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() == "press":
            actions.doAction(i)
            return
    fail("no press action on " + accessible.name)


def main():
    pid = int(sys.argv[1])
    app = wait_for("the program on the accessibility bus", lambda: program(pid))

    start = wait_for("the title page's start link",
                     lambda: find(app, "検索を開始するには ここを押してください", pyatspi.ROLE_LINK))
    press(start)

    controls = [
        ("キーワードを入力してください", pyatspi.ROLE_TEXT),
        ("ゲームのジャンルを入力してください", pyatspi.ROLE_COMBO_BOX),
        ("機種を入力してください", pyatspi.ROLE_COMBO_BOX),
        ("発売年を入力してください（から）", pyatspi.ROLE_COMBO_BOX),
        ("価格を入力してください（まで）", pyatspi.ROLE_COMBO_BOX),
        ("映像", pyatspi.ROLE_CHECK_BOX),
        ("新規に検索を開始するにはここをクリックしてください。", pyatspi.ROLE_LINK),
        ("タイトルに戻る", pyatspi.ROLE_LINK),
    ]
    for name, role in controls:
        wait_for("the search page's " + name, lambda: find(app, name, role))
    # Painted text reads as static text (a label to older readers).
    prompt = wait_for("the painted prompt", lambda: find(app, "機種を入力してください",
                                                         pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL))
    if prompt.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width <= 0:
        fail("the painted prompt has no extent")

    # The toolbar's 検索 leads to this page; the panel's own button searches.
    panel = find(app, "映像", pyatspi.ROLE_CHECK_BOX).parent
    search = wait_for("the panel's 検索 button", lambda: find(panel, "検索", pyatspi.ROLE_PUSH_BUTTON))
    press(search)

    wait_for("the list page's 再検索 link", lambda: find(app, "再検索", pyatspi.ROLE_LINK))
    wait_for("the search page to leave the front",
             lambda: find(app, "映像", pyatspi.ROLE_CHECK_BOX) is None)
    print("atspi_reader: read the search page and pressed 検索")


if __name__ == "__main__":
    main()
