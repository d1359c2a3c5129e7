#!/usr/bin/env python3
"""Checks what packaging/release-needs names against the tree it reads.

release-needs reads debian/control with sed, so that a machine without
Python's Debian modules can say what it lacks. This reads the same field
as dpkg does (comment lines are no part of a field, continuation lines
are) and checks that the script names every build dependency this
machine's architecture needs, the cross compiler of every other
architecture of arch/, and nothing that is not a package name.

Usage: check_release_needs.py --source FOLDER
"""

import argparse
import os
import re
import subprocess
import sys

PACKAGE_NAME = re.compile(r"^[a-z0-9][a-z0-9+.-]+$")


def control_field(path, field):
    """The value of `field` in the first paragraph that has it, its
    continuation lines joined, comment lines dropped."""
    value = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#"):
                continue
            if value is not None and line[:1] in (" ", "\t"):
                value += " " + line.strip()
            elif value is not None:
                return value
            elif line.startswith(field + ":"):
                value = line[len(field) + 1:].strip()
    return value or ""


def build_depends(source, native):
    """The first alternative of each build dependency this architecture
    takes, by name alone."""
    names = []
    field = control_field(os.path.join(source, "debian", "control"),
                          "Build-Depends")
    for entry in field.split(","):
        first = entry.split("|")[0].strip()
        if not first:
            continue
        restriction = re.search(r"\[([^]]*)\]", first)
        if restriction and native not in restriction.group(1).split():
            continue
        name = re.match(r"[^ (\[<:]+", first).group(0)
        names.append("debhelper" if name == "debhelper-compat" else name)
    return names


def cross_compilers(source, native):
    arch = os.path.join(source, "arch")
    compilers = []
    for name in sorted(os.listdir(arch)):
        facts = os.path.join(arch, name, "facts")
        if name == native or not os.path.isfile(facts):
            continue
        with open(facts, encoding="utf-8") as f:
            triple = re.search(r"^triple: *(\S+)", f.read(), re.MULTILINE)
        compilers.append("g++-" + triple.group(1).replace("_", "-"))
    return compilers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    script = os.path.join(args.source, "packaging", "release-needs")
    native = subprocess.run(["dpkg", "--print-architecture"], check=True,
                            capture_output=True, text=True).stdout.strip()
    needs = subprocess.run([script], check=True, capture_output=True,
                           text=True).stdout.split()
    missing = subprocess.run([script, "--missing"], check=True,
                             capture_output=True, text=True).stdout.split()

    failures = [f"{word!r} is no package name" for word in needs
                if not PACKAGE_NAME.match(word)]
    for name in (build_depends(args.source, native)
                 + cross_compilers(args.source, native)):
        if name not in needs:
            failures.append(f"{name} is not named")
    failures += [f"--missing names {name}, which the whole list does not"
                 for name in missing if name not in needs]
    if len(needs) != len(set(needs)):
        failures.append(f"a package is named twice: {needs}")

    for failure in failures:
        print(failure)
    print(f"release-needs names {len(needs)} packages on {native}, "
          f"{len(missing)} missing here: {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
