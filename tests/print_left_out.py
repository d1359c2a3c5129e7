#!/usr/bin/env python3
"""Prints, after a CTest run, why each test that did not run was left out.

CTest lists such tests (SKIP_RETURN_CODE) in its summary without their
output; each says why in its output (a missing tool, a machine that cannot
run it faithfully). The Makefile has CTest write its results as JUnit
(BUILD_FOLDER/Testing/results.xml), and this shows those lines.

Usage: print_left_out.py BUILD_FOLDER
"""

import os
import re
import sys
import xml.etree.ElementTree as ElementTree

# The lines in which a test says what it left out.
REASON = re.compile(r"left out|skip|not run|cannot|needs|lacks",
                    re.IGNORECASE)


def main():
    path = os.path.join(sys.argv[1], "Testing", "results.xml")
    if not os.path.exists(path):
        return 0
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        if case.get("status") != "notrun":
            continue
        output = case.findtext("system-out") or ""
        lines = [line.strip() for line in output.splitlines() if line.strip()]
        reasons = [line for line in lines if REASON.search(line)]
        shown = [re.sub(r"^(left out|skip(ped)?):\s*", "", line,
                        flags=re.IGNORECASE)
                 for line in reasons[:4] or lines[-1:]] or ["(no reason)"]
        print(f"Left out: {case.get('name')}: {shown[0]}")
        for line in shown[1:]:
            print(f"  {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
