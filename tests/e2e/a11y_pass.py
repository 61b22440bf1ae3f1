#!/usr/bin/env python3
"""A whole task by ear: the editor read only through the AT-SPI bus, driven
only through the keyboard, as a blind user with a screen reader works.

  a11y_pass.py VANDREL_EXECUTABLE APP_FOLDER PROFILE_FOLDER WORK_FOLDER

Started by run_a11y.sh, which provides the X server, the window manager and the
accessibility bus. The program starts from the template in APP_FOLDER; the
pass hears the first focus, changes the full and short name, picks skill 1
from its opened list with the arrow keys, sets strength, goes to the inventory
page, puts an item into slot 3, saves with Ctrl+S into PROFILE_FOLDER and opens
the game check from the "?" menu. Every control it touches is read on the bus,
compared with what the screen shows there (its pixels equal those of a control
of the same size that the bus says shows the same text, and differ while the
texts differ), and the saved file is checked byte by byte.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import impfile  # noqa: E402

EXE, APP, PROFILES, WORK = sys.argv[1:5]
TEMPLATE = os.path.join(APP, "files", "IMP_default.dat")

npass = 0
nfail = 0


def say(text):
    print(text, flush=True)


def check(ok, text):
    global npass, nfail
    if ok:
        npass += 1
        say("PASS: " + text)
    else:
        nfail += 1
        say("FAIL: " + text)
    return ok


# --- the bus ------------------------------------------------------------------

focus_events = []  # (accessible, time) for every control that reported the focus


def on_focus(event):
    if event.detail1:
        focus_events.append((event.source, time.monotonic()))


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, seconds=15):
    """Polls condition() until it gives a true value (returned) or time runs out."""
    limit = time.monotonic() + seconds
    while True:
        pump()
        try:
            value = condition()
        except Exception:  # an object may go away while it is read
            value = None
        if value:
            return value
        if time.monotonic() > limit:
            return value
        time.sleep(0.1)


def fresh(obj):
    """Drops what the client library remembers, so the bus is asked again."""
    try:
        obj.clear_cache()
    except Exception:
        pass
    return obj


def role(obj):
    return fresh(obj).getRoleName()


def states(obj):
    return fresh(obj).getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def children(obj):
    fresh(obj)
    return [c for c in (obj.getChildAtIndex(i) for i in range(obj.childCount)) if c is not None]


def labels(obj):
    """What a screen reader announces as the control's label: the names of the
    objects it is labelled by, else its own name."""
    names = []
    for relation in fresh(obj).getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [fresh(relation.getTarget(i)).name for i in range(relation.getNTargets())]
    return " ".join(n for n in names if n) or obj.name


def value(obj):
    """The value a screen reader reads out: a text's contents, a list's shown entry."""
    fresh(obj)
    try:
        text = obj.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        pass
    try:
        return str(obj.queryValue().currentValue)
    except NotImplementedError:
        pass
    return obj.name


def describe(obj):
    try:
        return "%s \"%s\" = \"%s\"" % (role(obj), labels(obj), value(obj))
    except Exception as error:  # gone from the bus
        return "(%s)" % error


def walk(obj, into_lists=False):
    """Every object below obj; the entries of the drop-down lists only on request
    (the item lists hold the whole catalog)."""
    for child in children(obj):
        yield child
        if into_lists or role(child) != "combo box":
            yield from walk(child, into_lists)


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(fresh(desktop)):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


class Window:
    """The main window as the bus shows it: its controls by role and label."""

    def __init__(self, frame):
        self.frame = frame
        self.controls = list(walk(frame))

    def find(self, role_name, label):
        for obj in self.controls:
            try:
                if role(obj) == role_name and labels(obj) == label:
                    return obj
            except Exception:
                pass
        return None

    def focused(self):
        """The objects that claim the focus, the selected page tab aside."""
        found = []
        for obj in self.controls:
            try:
                st = states(obj)
                if st.contains(pyatspi.STATE_FOCUSED) and role(obj) != "page tab":
                    found.append(obj)
            except Exception:
                pass
        return found


# --- the keyboard and the screen --------------------------------------------------

MAIN = None


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def activate():
    xdotool("windowactivate", "--sync", MAIN)
    wait_for(lambda: xdotool("getactivewindow") == MAIN, 10)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names])


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", "--", text])


def screen():
    """The main window's picture as the screen shows it: (left, top, width,
    rows of RGB bytes). The window is captured on its own: under Xvfb a
    capture of the whole screen does not always hold its latest picture."""
    info = subprocess.run(["xwininfo", "-id", MAIN], capture_output=True, text=True).stdout
    at = {}
    for line in info.splitlines():
        key, _, number = line.strip().partition(":")
        if key in ("Absolute upper-left X", "Absolute upper-left Y"):
            at[key[-1]] = int(number)
    xwd = subprocess.run(["xwd", "-silent", "-id", MAIN], capture_output=True).stdout
    pnm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True).stdout
    fields = []
    pos = 0
    while len(fields) < 4:  # P6 width height maxval
        while pnm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not pnm[end:end + 1].isspace():
            end += 1
        fields.append(pnm[pos:end])
        pos = end
    pos += 1
    return at.get("X", 0), at.get("Y", 0), int(fields[1]), pnm[pos:]


def pixels(shot, extents, width=None):
    """The pixels of a control, cut out at its place on the bus."""
    left, top, shot_width, data = shot
    x, y, w, h = extents
    x, y, w = x - left, y - top, width or w
    return b"".join(data[(row * shot_width + x) * 3:(row * shot_width + x + w) * 3]
                    for row in range(y, y + h))


def extents(obj):
    e = fresh(obj).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def same_on_screen(before, after, obj, twin, what, width=None):
    """obj and twin, two controls of one size: their pictures differed while the
    bus read different texts, and are equal now that it reads the same one."""
    a, b = extents(obj), extents(twin)
    w = width or a[2]
    check(pixels(before, a, w) != pixels(before, b, w),
          "%s: before the edit the screen shows two texts, as the bus reads" % what)
    check(pixels(after, a, w) == pixels(after, b, w),
          "%s: the screen shows the text the bus reads (\"%s\")" % (what, value(obj)))


# --- steps ---------------------------------------------------------------------------

def focus_reported(obj, since):
    """The focus event for obj has come after `since`, and obj holds the focus."""
    return any(source == obj and at >= since for source, at in focus_events) and \
        states(obj).contains(pyatspi.STATE_FOCUSED)


def only_focus(window, obj, what):
    others = [describe(o) for o in window.focused() if o != obj]
    check(not others, "%s: no other control claims the focus %s" % (what, others or ""))


def tab_to(window, role_name, label, limit=60):
    """Tab until the bus reports the focus on the control; every Tab must move a
    focus event to the control that then has the focus."""
    target = window.find(role_name, label)
    if not check(target is not None, "the bus has a %s labelled \"%s\"" % (role_name, label)):
        return None
    silent = []
    for _ in range(limit):
        if states(target).contains(pyatspi.STATE_FOCUSED):
            break
        since = time.monotonic()
        keys("Tab")
        reported = wait_for(lambda: [o for o, at in focus_events
                                     if at >= since and states(o).contains(pyatspi.STATE_FOCUSED)], 10)
        if not reported:
            silent.append(len(silent))
            if len(silent) == 3:
                break  # the keyboard is held elsewhere
        elif not labels(reported[-1]):
            check(False, "the focus went to a control without a name: %s" % describe(reported[-1]))
    check(not silent, "Tab towards \"%s\": every Tab sent a focus event for the focused control" % label)
    focused = wait_for(lambda: focus_reported(target, 0), 5)
    check(focused, "Tab reached \"%s\", and the bus reports the focus there" % label)
    return target if focused else None


def current_tab(tabs):
    """The one page tab marked as the current page. Qt 6.4 marks it as focused
    (whether the tab bar has the focus or not), later Qt versions as selected."""
    marked = [t for t in tabs if states(t).contains(pyatspi.STATE_SELECTED) or
              states(t).contains(pyatspi.STATE_FOCUSED)]
    return marked[0] if len(marked) == 1 else None


def listed_entries(box):
    """The open list's entries as the bus gives them (the popup's list items)."""
    for child in children(box):
        if role(child) == "list" and showing(child):
            return [fresh(item).name for item in children(child)]
    return None


def heard_once(obj, expected, what, seconds=10):
    got = wait_for(lambda: value(obj) == expected, seconds)
    check(got, "%s: the bus reads \"%s\" (wanted \"%s\")" % (what, value(obj), expected))


def game_check_texts(window, opened):
    """The exact texts of the game check: its list window ("Проверка для игры")
    with one line per finding, its severity first, and a summary; or, for a
    profile without findings, the message box that says so. The status bar's
    sign names what it shows and describes its findings."""
    names = [fresh(o).name for o in walk(opened)]
    if any("Замечаний нет" in n for n in names):
        return
    check(fresh(opened).name == "Проверка для игры",
          "the game check opens its list window: %s" % describe(opened))
    check(any(n in ("Опасно", "Замечание") for n in names),
          "the list's lines read their severity: %s" % names[:8])
    check(any(n.startswith("Опасно: ") and ", замечаний: " in n for n in names),
          "the list's summary reads the counts: %s" % names[:8])
    signs = [o for o in window.controls if role(o) == "push button" and showing(o) and
             (fresh(o).name == "Профиль опасен для игры" or
              fresh(o).name.startswith("Замечания для игры: "))]
    if check(signs, "the status bar's sign names what it shows"):
        check(bool(fresh(signs[0]).description), "the game check's sign describes its findings")


def game_check(window, app):
    """Opens the game check from the keyboard: F10, the "?" menu, "Проверка для игры"."""
    activate()
    pressed = time.monotonic()
    keys("F10")

    def open_menu():
        for obj in walk(app):
            if role(obj) in ("menu", "popup menu") and showing(obj):
                return obj
        return None
    menu = wait_for(open_menu, 10)
    if not check(menu is not None, "F10 opens a menu the bus shows"):
        return
    names = [fresh(o).name for o in children(menu)]
    check("Открыть" in names, "the first menu reads its entries: %s" % names)
    marked = wait_for(lambda: [fresh(o).name for o, at in focus_events
                               if at >= pressed and role(o) == "menu item"], 5)
    check(marked and (marked[-1] == "Файл" or marked[-1] in names),
          "F10: a focus event names \"Файл\" or an entry of its menu: %s" % marked)
    for _ in range(4):  # on to the "?" menu
        keys("Right")
        menu = wait_for(lambda: (lambda m: m if m and "Проверка для игры" in
                                 [fresh(o).name for o in children(m)] else None)(open_menu()), 3)
        if menu:
            break
    if not check(menu is not None, "Right arrows reach the \"?\" menu on the bus"):
        keys("Escape", "Escape")
        return
    entry = None
    for _ in range(6):
        keys("Down")
        entry = wait_for(lambda: [o for o in children(menu)
                                  if states(o).contains(pyatspi.STATE_FOCUSED) or
                                  states(o).contains(pyatspi.STATE_SELECTED)], 3)
        if entry and fresh(entry[0]).name == "Проверка для игры":
            break
    if not check(entry and entry[0].name == "Проверка для игры",
                 "the arrow keys reach \"Проверка для игры\" and the bus marks it"):
        keys("Escape", "Escape")
        return
    before = set(children(app))
    since = time.monotonic()
    keys("Return")

    def new_window():
        return [o for o in children(app) if o not in before and showing(o)]

    def menu_entry():
        # A pop-up menu is no window of the application's tree: a screen
        # reader meets it through the focus events of its entries.
        for source, at in focus_events:
            if at >= since and role(source) == "menu item" and source.parent != menu:
                return source
        return None

    def opened():
        windows = new_window()
        if windows:
            return windows[0]
        entry = menu_entry()
        return entry.parent if entry is not None else None
    found = wait_for(opened, 3)
    if found is None:
        keys("Down")  # harmless in a window; in a menu it marks the first entry
        found = wait_for(opened, 10)
    if not check(found is not None, "\"Проверка для игры\" opens a window or a menu the bus shows"):
        say("  the program's windows on the bus: %s" % [describe(o) for o in children(app)])
        return
    readable = [fresh(o).name for o in walk(found) if fresh(o).name]
    check(readable, "the game check's %s reads entries on the bus: %s" % (role(found), readable[:4]))
    game_check_texts(window, found)
    keys("Escape")
    wait_for(lambda: not showing(found), 5)


def main():
    template = impfile.read(TEMPLATE)
    full0 = impfile.get_chars(template, 8, 29, 2).decode("cp1251")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    log = open(os.path.join(WORK, "app.log"), "w")
    program = subprocess.Popen([EXE], cwd=APP, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        run(program, full0)
    finally:
        if program.poll() is None:
            program.kill()
        program.wait()
    say("%d passed, %d failed" % (npass, nfail))
    return 1 if nfail else 0


def run(program, full0):
    global MAIN
    app = wait_for(lambda: find_app(program.pid), 30)
    if not check(app is not None, "the program is on the accessibility bus"):
        return
    frame = wait_for(lambda: [f for f in children(app)
                              if role(f) == "frame" and f.name == "Vandrel" and showing(f)], 30)
    if not check(frame, "the bus shows the main window \"Vandrel\""):
        return
    frame = frame[0]
    MAIN = wait_for(lambda: xdotool("search", "--onlyvisible", "--name", "^Vandrel$").split()[:1], 20)
    MAIN = MAIN[0] if MAIN else ""
    activate()
    w = Window(frame)

    # The first focus: "Полное имя:", reported once the window is active.
    full = w.find("text", "Полное имя:")
    short = w.find("text", "Короткое имя:")
    check(full is not None and short is not None, "the bus has both name fields, by their labels")
    check(wait_for(lambda: focus_reported(full, 0), 15), "the first focus is heard in \"Полное имя:\"")
    only_focus(w, full, "at start")
    check(value(full) == full0, "the full name reads \"%s\" on the bus" % value(full))

    # The other controls of the first page: role, name, value, state.
    sex = [w.find("radio button", n) for n in ("Мужчина", "Женщина")]
    check(all(sex) and [states(s).contains(pyatspi.STATE_CHECKED) for s in sex].count(True) == 1,
          "the sex buttons: one of the two reads as checked")
    big, one = w.find("check box", "Качок"), w.find("check box", "Однорукий")
    check(big is not None and one is not None, "the check boxes \"Качок\" and \"Однорукий\" are on the bus")
    if big is not None and one is not None:
        check(states(one).contains(pyatspi.STATE_ENABLED) == states(big).contains(pyatspi.STATE_CHECKED),
              "\"Однорукий\" reads as enabled exactly while \"Качок\" reads as checked")
    check(w.find("push button", "Прослушать голос") is not None, "the voice button is named")
    face = [o for o in w.controls if role(o) == "image" and o.name == "Портрет"]
    picture = w.find("combo box", "Портрет:")
    check(face and picture and
          fresh(face[0]).description == "Портрет " + value(picture) + ", рисунок редактора",
          "the portrait is an image described by the number its list shows and whose picture it is (%s)"
          % (fresh(face[0]).description if face else None))
    for name in ("Новый", "Открыть", "Сохранить", "Сохранить как", "О программе", "Справка"):
        check(w.find("push button", name) is not None, "the tool button \"%s\" is named" % name)
    tabs = [o for o in w.controls if role(o) == "page tab"]
    check([t.name for t in tabs] == ["Личность", "Снаряжение"] and current_tab(tabs) == tabs[0],
          "the page tabs, \"Личность\" the current one")
    lists = [o for o in w.controls if role(o) == "combo box" and showing(o)]
    unvalued = [labels(o) for o in lists if not o.name or o.name == labels(o)]
    check(len(lists) == 11 and not unvalued,
          "all %d lists of the first page read a label and a value apart %s" % (len(lists), unvalued))

    skill1, skill2 = w.find("combo box", "Навык 1:"), w.find("combo box", "Навык 2:")
    strength, marks = w.find("text", "Сила:"), w.find("text", "Меткость:")
    check(None not in (skill1, skill2, strength, marks), "skills and attributes are on the bus by their labels")
    first = screen()

    # The names: "John Reed" in both fields.
    since = time.monotonic()
    keys("ctrl+a")
    type_text("John Reed")
    heard_once(full, "John Reed", "the full name after typing")
    keys("Tab")
    check(wait_for(lambda: focus_reported(short, since), 10), "Tab: the focus is heard in \"Короткое имя:\"")
    keys("ctrl+a")
    type_text("John Reed")
    heard_once(short, "John Reed", "the short name after typing")

    # Skill 1 from its opened list, by arrow keys, to the skill that skill 2 shows.
    if tab_to(w, "combo box", "Навык 1:"):
        start, wanted = value(skill1), value(skill2)
        keys("alt+Down")
        entries = wait_for(lambda: listed_entries(skill1), 10)
        check(entries and start in entries and wanted in entries,
              "the opened list of skill 1 reads its %d entries" % len(entries or []))
        if not (entries and start in entries and wanted in entries):
            keys("Escape")  # the keyboard goes back to the window
        else:
            steps = entries.index(wanted) - entries.index(start)
            for _ in range(abs(steps)):
                since = time.monotonic()
                keys("Down" if steps > 0 else "Up")
                wait_for(lambda: [o for o, at in focus_events if at >= since], 5)
            last = focus_events[-1][0] if focus_events else None
            check(last is not None and fresh(last).name == wanted,
                  "the arrow keys move the focus through the entries to \"%s\"" % wanted)
            keys("Return")
            heard_once(skill1, wanted, "\"Навык 1:\" after the pick")
            check(wait_for(lambda: listed_entries(skill1) is None, 5), "the list of skill 1 closed")

    # Strength: 75, as marksmanship shows.
    if tab_to(w, "text", "Сила:"):
        keys("ctrl+a")
        type_text(value(marks))
        keys("Tab")
        heard_once(strength, value(marks), "\"Сила:\" after typing")
    after = screen()
    same_on_screen(first, after, skill1, skill2, "\"Навык 1:\" beside \"Навык 2:\"")
    same_on_screen(first, after, strength, marks, "\"Сила:\" beside \"Меткость:\"")
    same_on_screen(first, after, full, short, "\"Полное имя:\" beside \"Короткое имя:\"",
                   extents(short)[2] - 4)

    # The inventory page, by keyboard.
    keys("ctrl+Tab")
    check(wait_for(lambda: current_tab(tabs) == tabs[1], 10),
          "Ctrl+Tab: the bus reads \"Снаряжение\" as the current page")
    w = Window(frame)  # the page's controls are made when it is shown
    item3, item1 = w.find("combo box", "Слот 3: предмет"), w.find("combo box", "Слот 1: предмет")
    number3 = w.find("text", "Слот 3: номер")
    item_lists = [o for o in w.controls if role(o) == "combo box" and labels(o).startswith("Слот ")]
    check(len(item_lists) == 19 and all(o.name for o in item_lists),
          "the 19 item lists read \"Слот N: предмет\" with their items")
    found = check(None not in (item3, item1, number3),
                  "the bus has \"Слот 1: предмет\", \"Слот 3: предмет\" and \"Слот 3: номер\"")
    if found and tab_to(w, "combo box", "Слот 3: предмет"):
        before = screen()
        wanted = value(item1)
        keys("1")  # typing selects the first item whose text begins so
        heard_once(item3, wanted, "\"Слот 3: предмет\" after typing 1")
        check(value(number3) == "1", "\"Слот 3: номер\" follows: \"%s\"" % value(number3))
        keys("Tab")
        wait_for(lambda: not states(item3).contains(pyatspi.STATE_FOCUSED), 5)
        same_on_screen(before, screen(), item3, item1, "\"Слот 3: предмет\" beside \"Слот 1: предмет\"")

    # Save: the profile is untitled, so Ctrl+S asks for a name.
    target = os.path.join(PROFILES, "by-ear.dat")
    keys("ctrl+s")
    dialog = wait_for(lambda: [d for d in children(app)
                               if d.name == "Сохранить IMP-файл" and showing(d)], 15)
    if check(dialog, "Ctrl+S: the bus shows the dialog \"Сохранить IMP-файл\""):
        name_field = wait_for(lambda: [o for o in walk(dialog[0]) if role(o) == "text" and
                                       states(o).contains(pyatspi.STATE_FOCUSED)], 10)
        check(name_field, "the dialog's file name field has the focus")
        keys("ctrl+a")
        type_text(target)
        if name_field:
            heard_once(name_field[0], target, "the file name field")
        # A completer list may still be opening; Return is for the dialog.
        wait_for(lambda: not [o for o in walk(app) if role(o) == "list" and showing(o) and
                              role(o.parent) != "combo box" and o not in walk(dialog[0])], 2)
        keys("Return")
        check(wait_for(lambda: not showing(dialog[0]), 10), "Return closed the dialog")
    expected = impfile.written(impfile.read(TEMPLATE))
    impfile.put_chars(expected, b"John Reed", 8, 29, 2)
    impfile.put_chars(expected, b"John Reed", 68, 10, 2)
    expected[304] = expected[361]  # strength as marksmanship
    expected[345] = expected[348]  # skill 1 as skill 2
    expected[424 + 2 * 2:426 + 2 * 2] = b"\x01\x00"  # slot 3 holds item 1
    saved = wait_for(lambda: os.path.isfile(target) and impfile.read(target) == expected, 10)
    if not check(saved, "the saved profile holds the expected 724 bytes"):
        with open(os.path.join(WORK, "expected.dat"), "wb") as f:
            f.write(expected)
        subprocess.run([sys.executable, impfile.__file__, "diff", os.path.join(WORK, "expected.dat"), target])
    check(wait_for(lambda: [o for o in Window(frame).controls if role(o) == "label" and fresh(o).name == target], 5),
          "the status bar reads the file name on the bus")

    game_check(w, app)

    activate()
    keys("alt+F4")
    try:
        code = program.wait(30)
        check(code == 0, "Alt+F4 ended the program with exit status %d" % code)
    except subprocess.TimeoutExpired:
        check(False, "Alt+F4 did not end the program")


if __name__ == "__main__":
    sys.exit(main())
