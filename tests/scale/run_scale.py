#!/usr/bin/env python3
"""Input at scale, through pipes, against the built calculator.

Three inputs, each run at its full size and at a tenth of it:
  - one line of blanks and tabs before the first number,
  - blank lines before the first number,
  - a number token of that many digits (only its first 255 bytes count;
    the rest of the token and of its line is discarded).
Standard input and output are pipes. Each run must end with the exact
output and exit code 0; the CPU time of the larger run must stay within a
linear bound of the smaller one's, and its peak memory must be that of the
smaller one (the program reads through one fixed buffer). The peak is read
while the program waits for the final Enter, after it has read everything
else: its high-water mark of resident memory then covers the whole run.

Usage: run_scale.py --program PATH [--emulator CMD] [--megabytes N] [--lines N]
The defaults are the full sizes: 100 MB and 10 million lines. With
--emulator the program of another processor runs under that command, whose
process's time and memory are measured.
"""
import argparse
import os
import shlex
import subprocess
import sys
import threading
import time

PROMPTS = b"vvedit chuslo a=vvedit chuslo b=vvedit operaciyu"
CHUNK = 1 << 20

# CPU seconds the larger run may take: this many times the smaller one's
# tenfold, plus a constant for start-up and measurement noise.
LINEAR_SLACK = 2.0
CONSTANT_SECONDS = 0.3
# Peak resident memory may differ by this much between the two sizes.
MEMORY_SLACK_KB = 256


def repeated(unit, count):
    """Yields `count` copies of `unit` in chunks of about a megabyte."""
    per_chunk = max(1, CHUNK // len(unit))
    chunk = unit * per_chunk
    while count >= per_chunk:
        yield chunk
        count -= per_chunk
    if count:
        yield unit * count


# Each input lacks only the final Enter, sent once it has all been read.
FINAL = b"\r\n"


def blank_line(size):
    yield from repeated(b" \t", size // 2)
    yield b"\r\n7\r\n2\r\n/\r\n"


def blank_lines(lines):
    yield from repeated(b"\r\n", lines)
    yield b"7\r\n2\r\n/\r\n"


def long_token(size):
    yield b"1"
    yield from repeated(b"0", size - 1)
    yield b"\r\n2\r\n/\r\n"


def read_counter(pid, path, field):
    with open("/proc/%d/%s" % (pid, path)) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError("no %s in /proc/%d/%s" % (field, pid, path))


def run(argv, pieces, final):
    """Runs the program with the pieces on a pipe, then `final` once it has
    read all of them; returns its output, exit code, CPU seconds, wall
    seconds and peak resident memory in kB."""
    start = time.monotonic()
    child = subprocess.Popen(argv, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE)
    output = []
    drain = threading.Thread(target=lambda: output.append(child.stdout.read()))
    drain.start()

    fed = 0
    peak = -1
    try:
        for piece in pieces:
            child.stdin.write(piece)
            fed += len(piece)
        child.stdin.flush()
        while read_counter(child.pid, "io", "rchar") < fed:
            time.sleep(0.01)
        peak = read_counter(child.pid, "status", "VmHWM")
        child.stdin.write(final)
        child.stdin.close()
    except (BrokenPipeError, FileNotFoundError, RuntimeError):
        pass  # the run ended early: its output and code tell why
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    drain.join()
    return (output[0], os.waitstatus_to_exitcode(status),
            usage.ru_utime + usage.ru_stime, wall, peak)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--lines", type=int, default=10_000_000)
    args = parser.parse_args()
    size = args.megabytes * 1_000_000
    argv = shlex.split(args.emulator) + [args.program]
    result = PROMPTS + b" 3.500\r\n"

    cases = [  # name, input, its size, expected output
        ("bytes of blanks on one line", blank_line, size, result),
        ("blank lines", blank_lines, args.lines, result),
        ("digits in one token", long_token, size,
         PROMPTS + b" 5.00000000000000E+253\r\n"),
    ]
    passed = failed = 0

    def check(ok, message):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("  FAIL: " + message)

    for name, make, amount, expected in cases:
        measured = []
        for n in (amount // 10, amount):
            output, code, cpu, wall, peak = run(argv, make(n), FINAL)
            measured.append((cpu, peak))
            print("%11d %-28s exit %d, %.2f s CPU, %.2f s wall, %d kB peak"
                  % (n, name + ":", code, cpu, wall, peak))
            check(code == 0 and output == expected,
                  "exit %d, output %r" % (code, output[:200]))
        (small_cpu, small_peak), (large_cpu, large_peak) = measured
        check(large_cpu <= 10 * small_cpu * LINEAR_SLACK + CONSTANT_SECONDS,
              "%s: time not linear (%.2f s for a tenth, %.2f s)"
              % (name, small_cpu, large_cpu))
        check(0 < large_peak <= small_peak + MEMORY_SLACK_KB,
              "%s: memory grows with the input (%d kB for a tenth, %d kB)"
              % (name, small_peak, large_peak))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
