#!/usr/bin/env python3
"""The places a report's addresses name, looked up as a person looks them up.

For each stop of a table, runs the program, takes the error address and the
backtrace from its report, looks each address up with the target's own
`addr2line -f -C -i` in the program's debug information, and checks the
place it names: the dialogue's line of the stop, or the conversion's
delivery point, and for the backtrace the dialogue's return into the
process entry. The expected lines are found in the source, from what the
lines hold, so that an edit of the dialogue moves them along.

Usage: check_places.py --program PATH --addr2line CMD --source DIR
                       [--emulator CMD [--wine]]
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_cases import SKIPPED, Program, Results, run_with_files  # noqa: E402

# Where the debug information names the source folder (-fdebug-prefix-map).
SOURCE_IN_DEBUG_INFO = "/usr/src/calculator/"
DIALOGUE = "calculator/dialogue.cpp"
# The offset the report adds to an address of a position-independent
# program (platform::report_address).
IMAGE_BASE = 0x00400000

REPORT = re.compile(rb"Runtime error (\d+) at \$([0-9A-F]{8})\r\n"
                    rb"  \$\2\r\n((?:  \$[0-9A-F]{8}\r\n)*)\r\n\Z")


class Check:
    """A stop named just after the check that found it (io_check), at a
    step of the dialogue: the line that holds the last of `fragments`, each
    searched in run_dialogue after the one before it. Between it and the
    address, the lookup may name only lines of `helper`, the inlined routine
    that made the check."""

    def __init__(self, *fragments, helper):
        self.fragments = fragments
        self.helper = helper


class Delivery:
    """A stop named at a delivery point of the arithmetic: the address lies
    in deliver_pending_exception, inlined at the step of the dialogue found
    as for Check, or, with no fragments, at a line of the conversion
    (decimal/) inside parse_real that holds a delivery point.

    The x87 delivers at the next instruction of the unit that waits, which
    is the point's FWAIT where the delivered value stays on the unit's
    stack. A build that keeps every value in memory (debug) stores it first,
    in the point's own statement, and the store delivers: the address may
    then lie in the `operation` whose value the point delivers (a line of
    calculator/operation.h that holds it), or on the conversion's line of
    the delivery point itself."""

    def __init__(self, *fragments, operation=None):
        self.fragments = fragments
        self.operation = operation


STOPS = (
    ("106: a is no number", b"x\r\n", 106,
     Check("read_operand(a);", helper="read_operand")),
    ("106: the end of input at a", b"", 106,
     Check("read_operand(a);", helper="read_operand")),
    ("106: b is no number", b"7\r\nx\r\n", 106,
     Check("read_operand(b);", helper="read_operand")),
    ("106: the end of input at b", b"7\r\n", 106,
     Check("read_operand(b);", helper="read_operand")),
    ("205: a overflows at its store", b"1e400\r\n2\r\n+\r\n", 205,
     Delivery("write_prompt(prompt_b);", "deliver_pending_exception();")),
    ("205: b overflows at its store", b"7\r\n1e400\r\n+\r\n", 205,
     Delivery("if (is_arithmetic(operation))",
              "deliver_pending_exception();")),
    ("200: a division by zero", b"7\r\n0\r\n/\r\n", 200,
     Delivery("compute(operation, a, b)", operation="x / y")),
    ("207: zero divided by zero", b"0\r\n0\r\n/\r\n", 207,
     Delivery("compute(operation, a, b)", operation="x / y")),
    ("205: a overflows while it is read", b"1e5000\r\n", 205, Delivery()),
    ("205: b overflows while it is read", b"7\r\n1e5000\r\n", 205,
     Delivery()),
)

DELIVERY = "deliver_pending_exception"
# The entry that calls the dialogue, in the processor's assembly language,
# in its home: arch/<name>/entry.S; and its routine.
ENTRY = re.compile(r"arch/[a-z0-9]+/entry\.S$")
ENTRY_ROUTINE = "call_outermost"


def outer_routine(place):
    """The routine, not inlined, that holds a stop's error address: the
    dialogue, or the conversion where a number overflows while it is read.
    (A map of the program's routines names it; its backtrace's address
    lies in ENTRY_ROUTINE.)"""
    return "run_dialogue" if place.fragments else "parse_real"

# ------------------------------------------------------------ the source


class Source:
    def __init__(self, folder):
        self.folder = folder
        self.files = {}

    def lines(self, path):
        if path not in self.files:
            with open(os.path.join(self.folder, path),
                      encoding="utf-8") as f:
                self.files[path] = f.read().split("\n")
        return self.files[path]

    def body(self, path, opening):
        """The line numbers of the routine whose first line holds
        `opening`, up to its closing brace at the start of a line."""
        lines = self.lines(path)
        first = next(i for i, text in enumerate(lines) if opening in text)
        last = next(i for i in range(first, len(lines))
                    if lines[i].startswith("}"))
        return range(first + 1, last + 2)

    def step_line(self, fragments):
        lines = self.lines(DIALOGUE)
        at = min(self.body(DIALOGUE, "void run_dialogue()")) - 1
        for fragment in fragments:
            at = next(i for i in range(at, len(lines))
                      if fragment in lines[i])
        return at + 1

    def holds(self, path, line, text):
        lines = self.lines(path)
        return 0 < line <= len(lines) and text in lines[line - 1]


# ------------------------------------------------------------ lookups


def lookup_offset(program):
    """What to subtract from a report address to look it up: the fixed base
    for a position-independent ELF program, nothing for a program loaded at
    its own addresses."""
    with open(program, "rb") as f:
        head = f.read(18)
    if head[:4] == b"\x7fELF":
        byte_order = "little" if head[5] == 1 else "big"
        if int.from_bytes(head[16:18], byte_order) == 3:  # ET_DYN
            return IMAGE_BASE
    return 0


def is_routine(function, name):
    """Whether addr2line's `function` is the routine `name`: as it stands
    (an assembly routine, a map's line), demangled, or as mingw's addr2line
    leaves it, mangled and short of one underscore."""
    return (function == name or function.startswith(name + "(") or
            re.match(rf"_*Z{len(name)}{name}", function) is not None)


class Place:
    """One level of addr2line's answer: the routine, and the file (relative
    to the source folder, as the debug information names it, or as an
    assembler that keeps the real folder does) and line."""

    def __init__(self, function, where, source):
        self.function = function
        where = where.split(" (discriminator")[0]
        path, _, line = where.rpartition(":")
        for folder in (SOURCE_IN_DEBUG_INFO, source):
            if path.startswith(folder):
                path = path[len(folder):]
        self.path = path
        self.line = int(line) if line.isdigit() else 0

    def __repr__(self):
        return f"{self.function} {self.path}:{self.line}"


class Lookup:
    def __init__(self, addr2line, program, source):
        self.command = shlex.split(addr2line) + ["-f", "-C", "-i", "-e",
                                                 program]
        self.offset = lookup_offset(program)
        self.source = os.path.join(os.path.abspath(source), "")

    def places(self, address):
        """The places of a report address, innermost first."""
        out = subprocess.run(
            self.command + [hex(int(address, 16) - self.offset)],
            capture_output=True, text=True, check=True).stdout.splitlines()
        return [Place(out[i], out[i + 1], self.source)
                for i in range(0, len(out) - 1, 2)]


# ------------------------------------------------------------ the checks


def check_check(source, places, stop):
    line = source.step_line(stop.fragments)
    dialogue = [p for p in places if p.path == DIALOGUE]
    if not dialogue or dialogue[-1] is not places[-1] or \
            dialogue[-1].line != line or \
            not is_routine(places[-1].function, outer_routine(stop)):
        return f"names {places}, not {DIALOGUE}:{line} in run_dialogue"
    helper = source.body(DIALOGUE, f" {stop.helper}(")
    # Line 0: code of the helper that is of no line (a compiler's own).
    if any(p.line not in helper and p.line != 0 for p in dialogue[:-1]):
        return f"names {places}, outside {stop.helper} and line {line}"
    return None


OPERATIONS = "calculator/operation.h"


def delivery_point(source, places, stop):
    """The place of the delivery point's own statement: the one
    deliver_pending_exception is inlined at, or where the address lies in
    the operation the point delivers (a store of its value) or on the
    point's line itself, that place."""
    at = next((i for i, p in enumerate(places)
               if is_routine(p.function, DELIVERY)), None)
    if at is not None:
        return places[at + 1] if at + 1 < len(places) else None
    if stop.operation and places and places[0].path == OPERATIONS and \
            source.holds(OPERATIONS, places[0].line, stop.operation):
        return places[1] if len(places) > 1 else None
    if not stop.fragments and places and \
            source.holds(places[0].path, places[0].line, DELIVERY + "("):
        return places[0]
    return None


def check_delivery(source, places, stop):
    point = delivery_point(source, places, stop)
    if stop.fragments:
        line = source.step_line(stop.fragments)
        if point is not places[-1] or point.path != DIALOGUE or \
                point.line != line or \
                not is_routine(point.function, outer_routine(stop)):
            return (f"names {places}, not the delivery point at "
                    f"{DIALOGUE}:{line}")
        return None
    if point is None or not point.path.startswith("decimal/") or \
            not source.holds(point.path, point.line, DELIVERY + "(") or \
            not is_routine(places[-1].function, outer_routine(stop)):
        return (f"names {places}, not a delivery point of the conversion "
                f"in parse_real")
    return None


def check_entry(places):
    if not places or not ENTRY.search(places[0].path):
        return f"names {places}, not the process entry (arch/<name>/entry.S)"
    return None


def check_stop(program, lookup, source, results, name, data, code, place):
    exit_code, out = run_with_files(program, data)
    report = REPORT.search(out)
    if exit_code != code or report is None or int(report.group(1)) != code:
        results.check(name, False,
                      f"exit {exit_code!r}, output {out!r}: no report of "
                      f"{code}")
        return
    error = report.group(2).decode()
    places = lookup.places(error)
    if isinstance(place, Check):
        problem = check_check(source, places, place)
    else:
        problem = check_delivery(source, places, place)
    results.check(f"{name}: the error address ${error}", problem is None,
                  problem or "")
    print(f"{name}: ${error} {places}")
    backtrace = re.findall(rb"\$([0-9A-F]{8})", report.group(3))
    if len(backtrace) != 1:
        results.check(f"{name}: the backtrace", False,
                      f"{report.group(3)!r}: not the one line of the "
                      f"dialogue's return into the entry")
        return
    address = backtrace[0].decode()
    places = lookup.places(address)
    problem = check_entry(places)
    print(f"{name}: backtrace ${address} {places}")
    results.check(f"{name}: the backtrace ${address}", problem is None,
                  problem or "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--addr2line", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--wine", action="store_true")
    args = parser.parse_args()
    results = Results()
    tool = shlex.split(args.addr2line)[0] if args.addr2line else ""
    if not tool or shutil.which(tool) is None:
        print(f"Left out: the places of the report's addresses, since this "
              f"target's addr2line ({args.addr2line!r}) is not installed "
              f"(binutils of its toolchain)")
        return SKIPPED
    program = Program(os.path.abspath(args.program), args.emulator,
                      args.wine)
    lookup = Lookup(args.addr2line, program.path, args.source)
    source = Source(args.source)
    for name, data, code, place in STOPS:
        check_stop(program, lookup, source, results, name, data, code, place)
    print(f"{results.passed} passed, {results.failed} failed")
    return 1 if results.failed or not results.passed else 0


if __name__ == "__main__":
    sys.exit(main())
