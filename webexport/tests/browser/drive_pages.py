#!/usr/bin/env python3
"""Every exported web page in headless Chromium, driven through the DevTools protocol
(--remote-debugging-pipe) with real mouse input. Each kind must show a change the user sees
(computed opacity, filter, transform, position or src, or a screenshot pixel) and raise no
uncaught script error. Screenshots go to --shots. Exit 77 when Chromium is missing."""

import argparse
import base64
import fcntl
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SKIP = 77


class Browser:
    """One headless Chromium; commands go to its fd 3, answers come from its fd 4."""

    def __init__(self, chromium, profile):
        to_read, self._to_browser = os.pipe()
        self._from_browser, to_write = os.pipe()

        def bind_pipes():
            high_read = fcntl.fcntl(to_read, fcntl.F_DUPFD, 10)
            high_write = fcntl.fcntl(to_write, fcntl.F_DUPFD, 10)
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--allow-file-access-from-files", "--user-data-dir=" + profile,
             "--hide-scrollbars", "about:blank"],
            pass_fds=(3, 4), preexec_fn=bind_pipes, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_read)
        os.close(to_write)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except (OSError, RuntimeError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)

    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message()
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_event(self, method):
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                return self.events.pop(i)
        while True:
            event = self._read_message()
            if event.get("method") == method:
                return event
            self.events.append(event)

    def open_page(self):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})

    def navigate(self, url):
        self.events = [e for e in self.events if e.get("method") != "Page.loadEventFired"]
        self.call("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("script %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def until(self, condition, bound_ms=4000):
        """Waits, inside the page, until `condition` (a JS expression) holds; its last value."""
        return self.evaluate(
            "new Promise(done => { const end = performance.now() + %d; (function poll() {"
            " let v; try { v = (%s); } catch (e) { v = false; }"
            " if (v || performance.now() > end) done(!!v); else requestAnimationFrame(poll); })(); })"
            % (bound_ms, condition))

    def mouse(self, kind, x, y, button="none"):
        params = {"type": kind, "x": x, "y": y, "button": button}
        if kind != "mouseMoved":
            params["clickCount"] = 1
        self.call("Input.dispatchMouseEvent", params)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, "left")
        self.mouse("mouseReleased", x, y, "left")

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        with open(path, "wb") as out:
            out.write(data)
        return data

    def uncaught(self):
        errors = [e for e in self.events if e.get("method") == "Runtime.exceptionThrown"]
        self.events = [e for e in self.events if e.get("method") != "Runtime.exceptionThrown"]
        return [e["params"]["exceptionDetails"].get("exception", {}).get("description", "error") for e in errors]


def png_pixel(data, x, y):
    """(r, g, b) of one pixel of an 8-bit RGB or RGBA PNG."""
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    assert depth == 8 and colour in (2, 6), "unexpected PNG format"
    channels = 3 if colour == 2 else 4
    offset, idat = 8, b""
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        if kind == b"IDAT":
            idat += data[offset + 8:offset + 8 + length]
        offset += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    for row in range(y + 1):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
    return tuple(previous[x * channels:x * channels + 3])


def centre(browser, selector):
    box = browser.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
    return box[0], box[1]


def style(selector, prop):
    return "getComputedStyle(document.querySelector(%s)).%s" % (json.dumps(selector), prop)


def src_is(selector, name):
    """The element shows the picture `name` (a script may have set a whole address)."""
    return "document.querySelector(%s).getAttribute('src').split('/').pop() == %s" % (
        json.dumps(selector), json.dumps(name))


def check_hover(browser, selector, condition, away):
    """Moves the real mouse onto the element, waits for the change, moves it away."""
    x, y = centre(browser, selector)
    browser.mouse("mouseMoved", x, y)
    changed = browser.until(condition)
    browser.mouse("mouseMoved", 780, 580)
    restored = browser.until(away)
    return changed and restored


def case_swap(browser, shots):
    return check_hover(browser, "img[name=image1]", src_is("img[name=image1]", "b.png"),
                       src_is("img[name=image1]", "a.png"))


def case_fade(browser, shots):
    img = "img[name=image0]"
    x, y = centre(browser, img)
    first = browser.screenshot(os.path.join(shots, "fade-before.png"))
    before = png_pixel(first, int(x), int(y))
    ok = browser.evaluate(style(img, "opacity")) == "0.3"
    browser.mouse("mouseMoved", x, y)
    ok = browser.until(style(img, "opacity") + " == '1'") and ok
    after = png_pixel(browser.screenshot(os.path.join(shots, "fade-after.png")), int(x), int(y))
    # Red at 30 % over white is pale; fully faded in it is red.
    ok = ok and before[1] > 150 and after[0] > 200 and after[1] < 40
    browser.mouse("mouseMoved", 780, 580)
    return browser.until(style(img, "opacity") + " == '0.3'") and ok


def case_blur(browser, shots):
    img = "img[name=image0]"
    start = browser.evaluate(style(img, "filter"))
    x, y = centre(browser, img)
    browser.mouse("mouseMoved", x, y)
    changed = browser.until(style(img, "filter") + " == 'blur(0px)'")
    browser.mouse("mouseMoved", 780, 580)
    back = browser.until(style(img, "filter") + " == %s" % json.dumps(start))
    return start != "blur(0px)" and changed and back


def case_glow(browser, shots):
    box = "#image0"
    x, y = centre(browser, "img[name=img0]")
    browser.mouse("mouseMoved", x, y)
    grown = browser.until(style(box, "filter") + " == 'drop-shadow(rgb(0, 136, 255) 0px 0px 5px)'")
    browser.screenshot(os.path.join(shots, "glow.png"))
    browser.mouse("mouseMoved", 780, 580)
    return grown and browser.until(style(box, "filter") + " == 'none'")


def case_shake(browser, shots):
    img = "img[src='a.png']"
    moved = ("%s == 'relative' && (%s != '0px' || %s != '0px')"
             % (style(img, "position"), style(img, "left"), style(img, "top")))
    return check_hover(browser, img, moved, style(img, "left") + " == '0px' && " + style(img, "top") + " == '0px'")


def case_wave(browser, shots):
    img = "img[name=image0]"
    return check_hover(browser, img, style(img, "transform") + ".startsWith('matrix')",
                       style(img, "transform") + " == 'none'")


def case_buttons(browser, shots):
    img = "img[name=image]"
    x, y = centre(browser, "input[name=nextbtn]")
    browser.click(x, y)
    forward = browser.until(src_is(img, "b.png"))
    x, y = centre(browser, "input[name=prebtn]")
    browser.click(x, y)
    return forward and browser.until(src_is(img, "a.png"))


def case_timer(random):
    def run(browser, shots):
        img = "img[name=image]"
        changed = browser.until(src_is(img, "b.png"))
        if not random:
            return changed
        return changed and browser.until("document.querySelector('img[name=image]').style.transition"
                                         " == 'opacity 1s, clip-path 1s'")
    return run


def case_press(browser, shots):
    img = "img[name=image1]"
    x, y = centre(browser, img)
    browser.mouse("mouseMoved", x, y)
    browser.mouse("mousePressed", x, y, "left")
    pressed = browser.until(src_is(img, "b.png"))
    browser.mouse("mouseReleased", x, y, "left")
    return pressed and browser.until(src_is(img, "a.png"))


def position(selector):
    return ("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
            " return Math.round(r.left) + ',' + Math.round(r.top); })()" % json.dumps(selector))


def case_follow(browser, shots):
    img = "img"
    start = browser.evaluate(position(img))
    browser.mouse("mouseMoved", 300, 200)
    browser.mouse("mouseMoved", 420, 330)
    return browser.until(position(img) + " != %s" % json.dumps(start))


def case_motion(browser, shots):
    img = "img"
    start = browser.evaluate(position(img))
    return browser.until(position(img) + " != %s" % json.dumps(start))


def case_drag(browser, shots):
    img = "img[src='a.png']"
    cursor = browser.evaluate(style(img, "cursor"))
    x, y = centre(browser, img)
    start = browser.evaluate(position(img))
    browser.mouse("mouseMoved", x, y)
    browser.mouse("mousePressed", x, y, "left")
    for step in range(1, 6):
        browser.mouse("mouseMoved", x + 20 * step, y + 10 * step, "left")
    browser.mouse("mouseReleased", x + 100, y + 50, "left")
    sx, sy = (int(v) for v in start.split(","))
    moved = browser.until("(() => { const p = %s.split(',').map(Number);"
                          " return Math.abs(p[0] - %d) < 4 && Math.abs(p[1] - %d) < 4; })()"
                          % (position(img), sx + 100, sy + 50))
    return cursor == "pointer" and moved


CASES = [
    ("kind1.htm", "over/out swap", case_swap),
    ("kind2.htm", "fade", case_fade),
    ("kind3.htm", "blur", case_blur),
    ("kind4.htm", "glow", case_glow),
    ("kind5.htm", "shake", case_shake),
    ("kind6.htm", "wave", case_wave),
    ("kind4096.htm", "press/release swap", case_press),
    ("kind16.htm", "Next/Previous", case_buttons),
    ("kind32.htm", "timer", case_timer(False)),
    ("kind32r.htm", "timer with random transitions", case_timer(True)),
    ("kind8192.htm", "follows the mouse", case_follow),
    ("kind12288.htm", "drag", case_drag),
    ("kind256.htm", "flying, bouncing", case_motion),
    ("kind512.htm", "flying along the edges", case_motion),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exporter", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    if not os.access(args.chromium, os.X_OK):
        print("SKIP: %s is missing (install Debian's chromium package)" % args.chromium)
        return SKIP
    os.makedirs(args.shots, exist_ok=True)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([args.exporter, folder], check=True)
        browser = Browser(args.chromium, os.path.join(folder, "profile"))
        try:
            browser.open_page()
            for page, name, check in CASES:
                browser.navigate("file://" + os.path.join(folder, page))
                try:
                    passed = check(browser, args.shots)
                except RuntimeError as error:
                    passed, name = False, "%s (%s)" % (name, error)
                browser.screenshot(os.path.join(args.shots, page.replace(".htm", ".png")))
                errors = browser.uncaught()
                ok = passed and not errors
                failures += not ok
                print("%s %s: %s%s" % ("ok  " if ok else "FAIL", page, name,
                                        "; uncaught: " + " | ".join(errors) if errors else ""))
        finally:
            browser.close()
    print("%d of %d pages failed" % (failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
