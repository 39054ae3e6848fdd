# Reads Orvanta's window the way a screen reader on Linux does, over AT-SPI:
# the client area names the screen and describes it with the texts it
# paints, and after Info it tells the information page. Waits for each with
# a deadline; exits 0 when all hold.
import sys
import time

import pyatspi


def wait_for(what, find, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = find()
        except Exception:  # the application may still be starting or changing
            found = None
        if found:
            return found
        time.sleep(0.1)
    print(f"FAIL: {what}")
    sys.exit(1)


def descendants(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child:
            yield from descendants(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app and app.name.endswith("orvanta"):
            return app
    return None


def named(app, role, name):
    return next((n for n in descendants(app) if n.getRoleName() == role and n.name == name), None)


app = wait_for("Orvanta shows on the accessibility bus", application)
print("ok: Orvanta shows on the accessibility bus")
welcome = wait_for("the welcome screen is named", lambda: named(app, "frame", "Orvanta, Vs. 2.0"))
if "needs access to that file in TTools format." not in welcome.description:
    print(f"FAIL: the welcome screen's description is {welcome.description!r}")
    sys.exit(1)
print("ok: the welcome screen is named and described by its texts")
info = wait_for("the menu offers Info", lambda: named(app, "menu item", "Info"))
info.queryAction().doAction(0)
page = wait_for("Info renames the screen", lambda: named(app, "frame", "INFO:"))
if "a file with the same name." not in page.description:
    print(f"FAIL: the information page's description is {page.description!r}")
    sys.exit(1)
print("ok: Info renames and describes the screen")
