#!/usr/bin/env python3
"""Prints, after a CTest run, why each test that did not run was left out.

CTest lists such tests (SKIP_RETURN_CODE) in its summary without their
output; each says why in its output (a missing tool, a machine that cannot
run it faithfully), which CTest keeps in Testing/Temporary/LastTest.log.
This shows those lines on the screen.

Usage: print_left_out.py BUILD_FOLDER
"""

import os
import re
import sys

# The lines in which a test says what it left out.
REASON = re.compile(r"left out|skip|not run|cannot|needs", re.IGNORECASE)


def tests(log):
    """(name, status, output lines) of every test of the log."""
    for block in re.split(r"\n-{58}\n(?=\d+/\d+ Testing: )", log):
        name = re.search(r"^\d+/\d+ Test: (.*)$", block, re.MULTILINE)
        output = re.search(r"\nOutput:\n-{58}\n(.*?)<end of output>",
                           block, re.DOTALL)
        status = re.search(r"^Test (\w[\w ]*)\.$", block, re.MULTILINE)
        if name and status:
            yield (name.group(1), status.group(1),
                   output.group(1).splitlines() if output else [])


def main():
    path = os.path.join(sys.argv[1], "Testing", "Temporary", "LastTest.log")
    if not os.path.exists(path):
        return 0
    with open(path, encoding="utf-8", errors="replace") as f:
        log = f.read()
    for name, status, lines in tests(log):
        if status == "Passed" or status == "Failed":
            continue
        reasons = [line.strip() for line in lines if REASON.search(line)]
        shown = reasons[:4] or lines[-1:] or ["(it said nothing)"]
        print(f"Left out: {name} ({status.lower()}): {shown[0]}")
        for line in shown[1:]:
            print(f"  {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
