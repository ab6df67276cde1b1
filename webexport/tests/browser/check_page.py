#!/usr/bin/env python3
"""One saved web page in headless Chromium, through the same DevTools driver as drive_pages.py:
prints "image NAME WIDTH" for every img element of the page and for every --image the page's
script shows later (loaded beside the page), and "error TEXT" for every console error, uncaught
exception and failed load. Exit 0 when every image decoded and nothing went wrong, 1 otherwise,
77 when Chromium is missing."""

import argparse
import json
import os
import sys
import tempfile

from drive_pages import SKIP, Browser

# Each picture of the page and each named one, decoded by the page itself: [name, naturalWidth].
DECODE = """(async () => {
  const shown = Array.from(document.images, i => [i.getAttribute('src'),
                                                  i.complete ? i.naturalWidth : -1]);
  const named = await Promise.all(%s.map(name => new Promise(done => {
    const i = new Image();
    i.onload = () => done([name, i.naturalWidth]);
    i.onerror = () => done([name, 0]);
    i.src = name;
  })));
  return shown.concat(named);
})()"""


def console_errors(events):
    """The texts of the error events a page raised: console.error, exceptions, failed loads."""
    errors = []
    for event in events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            errors.append(details.get("exception", {}).get("description", details.get("text", "exception")))
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            entry = params["entry"]
            errors.append("%s %s" % (entry.get("text", ""), entry.get("url", "")))
    return errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--image", action="append", default=[], help="a picture the page shows later")
    parser.add_argument("page")
    args = parser.parse_args()
    if not os.access(args.chromium, os.X_OK):
        print("SKIP: %s is missing (install Debian's chromium package)" % args.chromium)
        return SKIP
    page = os.path.abspath(args.page)
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(args.chromium, profile)
        try:
            browser.open_page()
            browser.call("Log.enable")
            browser.navigate("file://" + page)
            images = browser.evaluate(DECODE % json.dumps(args.image))
            errors = console_errors(browser.events)
        finally:
            browser.close()
    for name, width in images:
        print("image %s %d" % (name, width))
    for error in errors:
        print("error %s" % error)
    return 0 if images and all(width > 0 for _, width in images) and not errors else 1


if __name__ == "__main__":
    sys.exit(main())
