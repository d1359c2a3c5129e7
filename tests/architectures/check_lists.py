#!/usr/bin/env python3
"""Checks every list of architectures that cannot read arch/ against it.

The architectures are the homes arch/<name>/ that hold a facts file; the
build, the Makefile, CI and the release read that list themselves. What
cannot is checked here, and a missing or extra name fails with the name:

- debian/control's Architecture line;
- the README's table of architectures (its title, where its suite runs and
  what an integer division by zero does, as the facts say);
- the manual's list of architectures (doc/calculator.1, NOTES), with the
  same title and division;
- ARCHITECTURE.md's table of frame-record models: one row per home with a
  frame_layout.h, whose numbers it shows.

Usage: check_lists.py [--source FOLDER]
"""

import argparse
import os
import re
import sys

# What an integer division by zero does, in the documents' words.
DIVISION = {
    "traps": "traps: 200",
    "gives_zero": "gives 0",
    "gives_all_ones": "gives all bits set",
    "undefined": "gives a quotient left undefined",
}


def read_facts(path):
    facts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"([a-z0-9-]+): *(.*)$", line.rstrip("\n"))
            if m:
                facts[m.group(1)] = m.group(2)
    return facts


def architectures(source):
    arch = os.path.join(source, "arch")
    return {name: read_facts(os.path.join(arch, name, "facts"))
            for name in sorted(os.listdir(arch))
            if os.path.isfile(os.path.join(arch, name, "facts"))}


def frame_layouts(source):
    """The numbers of every home's frame_layout.h, by home."""
    arch = os.path.join(source, "arch")
    layouts = {}
    for name in sorted(os.listdir(arch)):
        path = os.path.join(arch, name, "frame_layout.h")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                layouts[name] = {
                    m.group(1): int(m.group(2))
                    for m in re.finditer(r"#define FRAME_(\w+) (-?\d+)",
                                         f.read())}
    return layouts


def table_rows(text, heading):
    """The rows of the first Markdown table after `heading`, as lists of
    cells, the header and rule left out."""
    start = text.find(heading)
    if start < 0:
        return []
    rows = []
    for line in text[start:].split("\n"):
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip("|").split("|")])
        elif rows:
            break
    return rows[2:]


def name_of(cell):
    return cell.strip("`")


class Check:
    def __init__(self):
        self.failures = []

    def same_names(self, where, listed, expected):
        for name in sorted(set(expected) - set(listed)):
            self.failures.append(f"{where}: {name} is missing")
        for name in sorted(set(listed) - set(expected)):
            self.failures.append(f"{where}: {name} is no architecture of "
                                 f"arch/")
        if len(listed) != len(set(listed)):
            self.failures.append(f"{where}: a name stands twice: {listed}")

    def holds(self, where, text, expected):
        if expected not in text:
            self.failures.append(f"{where}: says {text!r}, not {expected!r}")


def check_control(source, facts, check):
    with open(os.path.join(source, "debian", "control"),
              encoding="utf-8") as f:
        m = re.search(r"^Architecture: *(.*)$", f.read(), re.MULTILINE)
    check.same_names("debian/control's Architecture line",
                     m.group(1).split() if m else [], facts)


def check_readme(source, facts, check):
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        rows = table_rows(f.read(), "| Architecture |")
    check.same_names("README.md's table of architectures",
                     [name_of(row[0]) for row in rows], facts)
    for row in rows:
        name = name_of(row[0])
        if name not in facts or len(row) < 5:
            continue
        where = f"README.md's row of {name}"
        check.holds(where, row[1], facts[name]["title"])
        emulator = facts[name]["emulator"]
        check.holds(where, row[3], "the processor itself"
                    if emulator == "none" else f"`{emulator}`")
        check.holds(where, row[4],
                    DIVISION[facts[name]["integer-division-by-zero"]])


def check_manual(source, facts, check):
    with open(os.path.join(source, "doc", "calculator.1"),
              encoding="utf-8") as f:
        notes = f.read().split("\n.SH NOTES\n", 1)[-1].split("\n.SH ", 1)[0]
    entries = re.findall(r"^\.TP\n\.B (\S+)\n((?:[^.\n][^\n]*\n)+)", notes,
                         re.MULTILINE)
    check.same_names("the manual's architectures (NOTES)",
                     [name for name, _ in entries], facts)
    for name, text in entries:
        if name not in facts:
            continue
        text = " ".join(text.split())
        where = f"the manual's entry of {name}"
        check.holds(where, text, facts[name]["title"])
        check.holds(where, text,
                    DIVISION[facts[name]["integer-division-by-zero"]])


def signed(base, offset):
    return f"{base} {'-' if offset < 0 else '+'} {abs(offset)}"


def check_frame_models(source, check):
    layouts = frame_layouts(source)
    with open(os.path.join(source, "ARCHITECTURE.md"),
              encoding="utf-8") as f:
        rows = table_rows(f.read(), "| Home |")
    check.same_names("ARCHITECTURE.md's table of frame-record models",
                     [name_of(row[0]) for row in rows], layouts)
    for row in rows:
        name = name_of(row[0])
        if name not in layouts or len(row) < 7:
            continue
        numbers = layouts[name]
        where = f"ARCHITECTURE.md's row of {name}"
        check.holds(where, row[3], signed("frame", numbers["LINK_OFFSET"]))
        check.holds(where, row[4], signed(
            "link" if numbers["RETURN_IN_LINKED_FRAME"] else "frame",
            numbers["RETURN_OFFSET"]))
        check.holds(where, row[5], str(numbers["ALIGNMENT"]))
        check.holds(where, row[6], str(numbers["LEAST"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    facts = architectures(args.source)
    check = Check()
    check_control(args.source, facts, check)
    check_readme(args.source, facts, check)
    check_manual(args.source, facts, check)
    check_frame_models(args.source, check)
    for failure in check.failures:
        print(failure)
    print(f"{len(facts)} architectures ({', '.join(facts)}): "
          f"{len(check.failures)} lists disagree with arch/")
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
