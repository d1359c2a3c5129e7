#!/usr/bin/env python3
"""Speed and memory of the calculator beside what users would pick instead.

Usage: run_bench.py [--build DIR] [--soft-build DIR] [--two-word-build DIR]
                    [--quick]

Prints, side by side and with their ratios:
  - format_real and parse_real beside snprintf and strtold (Google Benchmark,
    median of repetitions, throughput in conversions per second), and the
    same conversions on the software extended arithmetic (the soft build)
    beside the x87's, and on its two-word 128-bit integers (the build of
    processors without the compiler's own) beside the compiler's;
  - one whole run of the worked dialogue (7, 2, "/") from a file to a file,
    beside the floor (a minimal static C program writing the same 56 bytes),
    awk and bc -l, and the calculators of the soft builds: wall time
    (hyperfine), instructions (callgrind), the memory pages the run touches
    (valgrind's lackey), peak resident memory and the heap allocations of
    the run;
  - each goal with its figure and whether it is met.
A tool that is missing is named, and the figures that need it are skipped.
"""
import argparse
import datetime
import json
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WORKED_INPUT = b"7\n2\n/\n\n"
WORKED_OUTPUT = (b"vvedit chuslo a=vvedit chuslo b=vvedit operaciyu"
                 b" 3.500\r\n")
AWK_PROGRAM = ('NR == 1 { a = $1 } NR == 2 { b = $1 } '
               'END { printf "vvedit chuslo a=vvedit chuslo b='
               'vvedit operaciyu%6.3f\\r\\n", a / b }')
# A small fixed environment, so that instruction counts do not depend on
# the caller's (the C library's start-up reads the environment).
RUN_ENV = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}

# Conversion groups: (group, ours, theirs, goal ratio or None, goal text).
# The ratios to the C library move from processor to processor (on an
# Intel Xeon at 2.0 GHz snprintf and strtold take two to four times as long
# as on an AMD EPYC of the same kind of machine) and from run to run (strtold
# of the typical tokens took 31 ns in one run on the AMD EPYC and 52 ns in
# another): each goal is a ratio that holds on both processors.
CONVERSIONS = [
    ("format_mix", "format_real", "snprintf_6_3Lf", 5.0,
     "format_real, mix 1e-4..1e6: >= 5x snprintf(\"%6.3Lf\")"),
    ("format_fixed_long", "format_real", "snprintf_6_3Lf", 5.0,
     "format_real, 1e15..1e35: >= 5x snprintf(\"%6.3Lf\")"),
    ("format_exponent", "format_real", "snprintf_14Le", 4.0,
     "format_real, exponent form: >= 4x snprintf(\"% .14Le\")"),
    ("parse_typical", "parse_real", "strtold", 4.0,
     "parse_real, typical tokens: >= 4x strtold"),
    # Not reached on the AMD EPYC (1.5x to 2.1x): the README's performance
    # section says where the time goes.
    ("parse_long", "parse_real", "strtold", 2.0,
     "parse_real, 20..255 digits: >= 2x strtold"),
    ("parse_large_exponent", "parse_real", "strtold", 10.0,
     "parse_real, large exponents: >= 10x strtold"),
]
# The software arithmetic on every row: at most this many times the x87's
# time.
SOFT_LIMIT = 2.0

LABELS = {
    "format_mix": "format, mix 1e-4..1e6",
    "format_fixed_long": "format, 1e15..1e35 (fixed)",
    "format_exponent": "format, 1e36..1e600 (exponent)",
    "parse_typical": "parse, typical tokens",
    "parse_long": "parse, 20..255 digits",
    "parse_large_exponent": "parse, large exponents",
}


def say(text=""):
    print(text, flush=True)


def missing(tool, hint):
    say(f"  MISSING: {tool} ({hint}); these figures are skipped.")


def machine_line():
    cpu = platform.processor() or "unknown processor"
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return (f"{cpu}, {os.cpu_count()} cores, {platform.system()} "
            f"{platform.release()}, {datetime.date.today().isoformat()}")


# ---------------------------------------------------------------- conversions


def conversion_rates(program, quick):
    """(group, name) -> conversions per second, the median of repetitions."""
    repetitions = "1" if quick else "5"
    result = subprocess.run(
        [program, "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}",
         # Repetitions of every benchmark in random order, so that ours and
         # the C library's meet the same conditions of the machine.
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true",
         "--benchmark_min_time=0.05" if quick else "--benchmark_min_time=0.3"],
        capture_output=True, text=True, check=True)
    rates = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name", "median") != "median":
            continue
        _, group, name = entry["run_name"].split("/")
        rates[(group, name)] = entry["items_per_second"]
    return rates


def run_conversions(build, soft_build, two_word_build, quick, goals):
    say("Conversions (one value per call, median of repetitions)")
    program = os.path.join(build, "bench", "decimal_bench")
    if not os.path.exists(program):
        missing("decimal_bench", "Google Benchmark, Debian package "
                "libbenchmark-dev, was not found when the bench preset was "
                "configured")
        for _, _, _, goal, text in CONVERSIONS:
            if goal is not None:
                goals.append((text, "not measured (no Google Benchmark)",
                              None))
        goals.append((soft_goal_text(), "not measured (no Google Benchmark)",
                      None))
        return
    rates = conversion_rates(program, quick)

    say(f"  {'inputs':32} {'ours ns':>9} {'C lib ns':>9} {'ratio':>7}"
        f"  (ours / C library, conversions per second)")
    for group, ours, theirs, goal, text in CONVERSIONS:
        ours_rate = rates[(group, ours)]
        theirs_rate = rates[(group, theirs)]
        ratio = ours_rate / theirs_rate
        say(f"  {LABELS[group]:32} {1e9 / ours_rate:9.1f} "
            f"{1e9 / theirs_rate:9.1f} {ratio:7.2f}x  {ours} vs {theirs}")
        if goal is not None:
            goals.append((text, f"{ratio:.2f}x", ratio >= goal))
    say()
    soft_rates = run_soft_conversions(soft_build, rates, quick, goals)
    if soft_rates:
        run_two_word_conversions(two_word_build, soft_rates, quick)


def soft_goal_text():
    return (f"software arithmetic, every conversion: within {SOFT_LIMIT:g}x "
            "the x87's time")


def run_soft_conversions(soft_build, rates, quick, goals):
    """The same conversions on the software arithmetic beside the x87's."""
    say("The same conversions on the software extended arithmetic")
    program = os.path.join(soft_build, "bench", "decimal_bench")
    if not os.path.exists(program):
        missing("the soft build's decimal_bench", "make bench builds it with "
                "the bench-soft preset")
        goals.append((soft_goal_text(), "not measured", None))
        return None
    soft_rates = conversion_rates(program, quick)
    say(f"  {'inputs':32} {'x87 ns':>9} {'soft ns':>9} {'ratio':>7}"
        f"  (software time / x87 time)")
    worst = 0.0
    for group, ours, _, _, _ in CONVERSIONS:
        unit = rates[(group, ours)]
        soft = soft_rates[(group, ours)]
        ratio = unit / soft
        worst = max(worst, ratio)
        say(f"  {LABELS[group]:32} {1e9 / unit:9.1f} {1e9 / soft:9.1f} "
            f"{ratio:7.2f}x")
    goals.append((soft_goal_text(), f"{worst:.2f}x", worst <= SOFT_LIMIT))
    say()
    return soft_rates


def run_two_word_conversions(two_word_build, soft_rates, quick):
    """The software arithmetic on two-word 128-bit integers beside the
    compiler's own, in the same run: a figure, not a goal."""
    say("The same on two-word 128-bit integers (as on 32-bit ARM)")
    program = os.path.join(two_word_build, "bench", "decimal_bench")
    if not os.path.exists(program):
        missing("the two-word build's decimal_bench", "make bench builds "
                "it with the bench-soft-two-word preset")
        return
    two_word_rates = conversion_rates(program, quick)
    say(f"  {'inputs':32} {'int128 ns':>9} {'2-word ns':>9} {'ratio':>7}"
        f"  (two-word time / 128-bit integer time)")
    for group, ours, _, _, _ in CONVERSIONS:
        wide = soft_rates[(group, ours)]
        two_word = two_word_rates[(group, ours)]
        say(f"  {LABELS[group]:32} {1e9 / wide:9.1f} {1e9 / two_word:9.1f} "
            f"{wide / two_word:7.2f}x")
    say()


# ---------------------------------------------------------------- whole runs


def whole_run_commands(build, soft_build, two_word_build):
    """Name -> argument list; the programs read standard input."""
    commands = {
        "calculator": [os.path.join(build, "calculator")],
        "floor (C)": [os.path.join(build, "bench", "floor")],
    }
    soft = os.path.join(soft_build, "calculator")
    if os.path.exists(soft):
        commands["calc (soft)"] = [soft]
    else:
        missing("the soft build's calculator", "make bench builds it with "
                "the bench-soft preset")
    two_word = os.path.join(two_word_build, "calculator")
    if os.path.exists(two_word):
        commands["calc (2-word)"] = [two_word]
    else:
        missing("the two-word build's calculator", "make bench builds it "
                "with the bench-soft-two-word preset")
    awk = shutil.which("awk")
    if awk:
        commands["awk"] = [awk, AWK_PROGRAM]
    else:
        missing("awk", "not on PATH")
    bc = shutil.which("bc")
    if bc:
        commands["bc -l"] = [bc, "-lq", os.path.join(HERE, "divide.bc")]
    else:
        missing("bc", "Debian package bc")
    return commands


def check_outputs(commands, input_path, work):
    for name, argv in commands.items():
        output_path = os.path.join(work, "out")
        with open(input_path, "rb") as stdin, open(output_path, "wb") as out:
            code = subprocess.run(argv, stdin=stdin, stdout=out,
                                  env=RUN_ENV).returncode
        with open(output_path, "rb") as produced:
            text = produced.read()
        if code != 0 or text != WORKED_OUTPUT:
            sys.exit(f"{name} did not write the expected 56 bytes "
                     f"(exit {code}, output {text!r})")


def count_instructions(argv, input_path):
    valgrind = shutil.which("valgrind")
    with open(input_path, "rb") as stdin:
        result = subprocess.run(
            [valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null"]
            + argv, stdin=stdin, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True, env=RUN_ENV)
    found = re.search(r"Collected\s*:\s*(\d+)", result.stderr)
    if not found:
        sys.exit(f"callgrind gave no count for {argv[0]}:\n{result.stderr}")
    return int(found.group(1))


def quoted(argv):
    return " ".join("'" + part.replace("'", "'\\''") + "'" for part in argv)


def time_runs(build, commands, input_path, work, quick):
    """Name -> (mean seconds, standard deviation) by hyperfine. Each run is
    started without a shell, through the small static `redirect`, whose own
    start every program shares."""
    export = os.path.join(work, "hyperfine.json")
    launcher = os.path.join(build, "bench", "redirect")
    arguments = ["hyperfine", "--shell=none", "--style", "none",
                 "--warmup", "20", "--min-runs", "50" if quick else "300",
                 "--export-json", export]
    for name, argv in commands.items():
        arguments += ["--command-name", name,
                      quoted([launcher, input_path, os.path.join(work, "out")]
                             + argv)]
    result = subprocess.run(arguments, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, **RUN_ENV))
    if result.returncode != 0:
        sys.exit(f"hyperfine failed:\n{result.stderr}")
    with open(export) as data:
        results = json.load(data)["results"]
    return {r["command"]: (r["mean"], r["stddev"]) for r in results}


def touched_pages(argv, input_path, work):
    """Distinct 4 KiB pages the run reads, writes or executes, counted by
    valgrind's lackey: code, constants, data and stack. Unlike the peak
    resident memory, this does not move with how the kernel happens to hold
    the program's file (the same executable reads 120 KiB more or less of
    peak from one copy to the next, as whole large pages of its file are
    mapped around each page touched)."""
    log = os.path.join(work, "lackey.log")
    with open(input_path, "rb") as stdin:
        subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes",
                        f"--log-file={log}"] + argv, stdin=stdin,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=RUN_ENV, check=True)
    access = re.compile(r"^ ?[ILSM]\s+([0-9a-f]+),(\d+)")
    pages = set()
    with open(log) as trace:
        for line in trace:
            found = access.match(line)
            if found:
                address = int(found.group(1), 16)
                pages.add(address >> 12)
                pages.add((address + int(found.group(2)) - 1) >> 12)
    return len(pages)


def peak_memory(build, argv, input_path, work):
    launcher = os.path.join(build, "bench", "peak_rss")
    peaks = []
    for _ in range(10):
        result = subprocess.run([launcher, input_path,
                                 os.path.join(work, "out")] + argv,
                                capture_output=True, text=True, check=True,
                                env=RUN_ENV)
        peaks.append(int(result.stdout.split()[0]))
    return min(peaks)


def heap_allocations(build, input_path):
    program = os.path.join(build, "bench", "calculator_heap_count")
    with open(input_path, "rb") as stdin:
        result = subprocess.run([program], stdin=stdin, capture_output=True,
                                env=RUN_ENV)
    found = re.search(rb"start-up (\d+), run (\d+)", result.stderr)
    if result.stdout != WORKED_OUTPUT or not found:
        sys.exit("calculator_heap_count did not run the dialogue: "
                 f"{result.stdout!r} {result.stderr!r}")
    return int(found.group(1)), int(found.group(2))


def run_whole(build, soft_build, two_word_build, quick, goals):
    say("One whole run of the worked dialogue (7, 2, \"/\"), "
        "file to file")
    with tempfile.TemporaryDirectory() as work:
        input_path = os.path.join(work, "in")
        with open(input_path, "wb") as data:
            data.write(WORKED_INPUT)
        commands = whole_run_commands(build, soft_build, two_word_build)
        check_outputs(commands, input_path, work)

        counts = {}
        if shutil.which("valgrind"):
            counts = {name: count_instructions(argv, input_path)
                      for name, argv in commands.items()}
        else:
            missing("valgrind", "Debian package valgrind")
        times = {}
        if shutil.which("hyperfine"):
            times = time_runs(build, commands, input_path, work, quick)
        else:
            missing("hyperfine", "Debian package hyperfine")
        touched = {}
        if counts:
            touched = {name: touched_pages(argv, input_path, work) * 4
                       for name, argv in commands.items()}
        peaks = {name: peak_memory(build, argv, input_path, work)
                 for name, argv in commands.items()}

        ours = "calculator"
        floor = "floor (C)"
        say(f"  {'program':13} {'instructions':>13} {'vs calc':>8} "
            f"{'wall ms':>8} {'+-':>6} {'vs calc':>8} {'touched KiB':>12} "
            f"{'peak RSS KiB':>13}")
        for name in commands:
            line = f"  {name:13}"
            if counts:
                line += (f" {counts[name]:13,d} "
                         f"{counts[name] / counts[ours]:7.2f}x")
            else:
                line += f" {'-':>13} {'-':>8}"
            if times:
                mean, deviation = times[name]
                line += (f" {mean * 1e3:8.3f} {deviation * 1e3:6.3f} "
                         f"{mean / times[ours][0]:7.2f}x")
            else:
                line += f" {'-':>8} {'-':>6} {'-':>8}"
            line += (f" {touched[name]:12,d}" if touched else f" {'-':>12}")
            line += f" {peaks[name]:13,d}"
            say(line)
        if times:
            say("  (wall time by hyperfine; every run started by the same "
                "small static launcher, which the times include)")
        if touched:
            say("  (touched: the 4 KiB pages the run reads, writes or "
                "executes, by valgrind; peak RSS: the kernel's, which also "
                "counts pages of the program's file mapped around them)")

        start_up, run = heap_allocations(build, input_path)
        say(f"  heap allocations of the calculator's run: {run} "
            f"(the C library's start-up before the program: {start_up}; "
            "counted by calculator_heap_count, the same objects with a "
            "counting allocator)")
        say()

        floor_goal = "whole run: <= 1.05x the floor's instructions"
        awk_goal = "whole run: >= 4x fewer instructions than awk"
        if counts:
            ratio = counts[ours] / counts[floor]
            goals.append((floor_goal, f"{ratio:.3f}x", ratio <= 1.05))
            if "awk" in counts:
                fewer = counts["awk"] / counts[ours]
                goals.append((awk_goal, f"{fewer:.2f}x", fewer >= 4.0))
        else:
            goals.append((floor_goal, "not measured (no valgrind)", None))
            goals.append((awk_goal, "not measured (no valgrind)", None))
        goals.append(("no heap allocation by the program's own code",
                      f"{run}", run == 0))
        memory_goal = "memory the run touches: no more than the floor's"
        if touched:
            extra = touched[ours] - touched[floor]
            goals.append((memory_goal, f"{extra:+d} KiB", extra <= 0))
        else:
            goals.append((memory_goal, "not measured (no valgrind)", None))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build",
                                                        "bench"))
    parser.add_argument("--soft-build",
                        default=os.path.join(HERE, "..", "build",
                                             "bench-soft"))
    parser.add_argument("--two-word-build",
                        default=os.path.join(HERE, "..", "build",
                                             "bench-soft-two-word"))
    parser.add_argument("--quick", action="store_true",
                        help="fewer repetitions and runs")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    soft_build = os.path.abspath(options.soft_build)
    two_word_build = os.path.abspath(options.two_word_build)

    say(f"Machine: {machine_line()}")
    say()
    goals = []
    run_conversions(build, soft_build, two_word_build, options.quick, goals)
    run_whole(build, soft_build, two_word_build, options.quick, goals)

    say("Goals")
    for text, figure, met in goals:
        verdict = "SKIPPED" if met is None else "met    " if met else "NOT MET"
        say(f"  {verdict}  {text}: {figure}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
