#!/usr/bin/env python3
"""End-to-end checks of the calculator executable.

Runs the built program as a user would: the dialogue cases of cases.txt with
standard input and output as files and as pipes (exact bytes and exit code),
and a few situations of the handles themselves (a terminal, closed handles,
a full device, a pipe without a reader, a directory as input).

Usage: run_cases.py --program PATH [--emulator CMD [--wine]]
                    [--sandbox LAUNCHER] GROUP...
Groups: cases, handles, terminal, heap (needs valgrind), sandbox (needs
--sandbox).

With --wine the program is the Windows build, run by the emulator command
under Wine; where Wine or this machine differs, the check says so and what
it checks instead.
"""
import argparse
import os
import re
import select
import shlex
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20  # seconds; a run that takes longer counts as a hang
# Under Wine in the x86 test machine (an emulated computer) a run takes a
# second or two, and more while the host is busy.
WINE_TIMEOUT = 60

# ---------------------------------------------------------------- the cases


def unescape(text):
    """Decodes \\r \\n \\t \\\\ and \\xNN into bytes."""
    out = bytearray()
    i = 0
    raw = text.encode("latin-1")
    while i < len(raw):
        c = raw[i]
        if c != 0x5C:
            out.append(c)
            i += 1
            continue
        nxt = chr(raw[i + 1])
        if nxt == "x":
            out.append(int(raw[i + 2:i + 4], 16))
            i += 4
            continue
        out += {"r": b"\r", "n": b"\n", "t": b"\t", "\\": b"\\",
                "{": b"{"}[nxt]
        i += 2
    return bytes(out)


def expected_pattern(text):
    """The expected output as a regular expression over bytes.

    {NAME} stands for an 8-digit upper-case hexadecimal address; a name that
    appears twice must stand for the same address both times.
    """
    pattern = b""
    seen = set()
    for piece in re.split(r"(\{[A-Za-z0-9_]+\})", text):
        if re.fullmatch(r"\{[A-Za-z0-9_]+\}", piece):
            name = piece[1:-1].encode()
            if name in seen:
                pattern += b"(?P=" + name + b")"
            else:
                seen.add(name)
                pattern += b"(?P<" + name + b">[0-9A-F]{8})"
        else:
            pattern += re.escape(unescape(piece))
    return re.compile(pattern, re.DOTALL)


def load_cases(path):
    """Reads blocks of 'name:', 'input:', 'output:', 'exit:' lines."""
    cases = []
    current = {}
    with open(path, encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            key, sep, value = line.partition(": ")
            if not sep:
                key, value = line.rstrip(":"), ""
            if key == "name":
                if current:
                    cases.append(current)
                current = {"line": number}
            current[key] = value
    if current:
        cases.append(current)
    for case in cases:
        missing = {"name", "input", "output", "exit"} - set(case)
        if missing:
            raise SystemExit(f"{path}:{case['line']}: missing {missing}")
    return cases


# ------------------------------------------------------------ running


class Program:
    def __init__(self, path, emulator, wine=False):
        self.argv = shlex.split(emulator) + [path] if emulator else [path]
        self.wine = wine
        self.timeout = WINE_TIMEOUT if wine else TIMEOUT

    def run(self, stdin, stdout, stderr=subprocess.DEVNULL, pass_fds=()):
        proc = subprocess.Popen(self.argv, stdin=stdin, stdout=stdout,
                                stderr=stderr, pass_fds=pass_fds)
        try:
            return proc.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            return "hang"


def run_with_files(program, data):
    with tempfile.TemporaryFile() as fin, tempfile.TemporaryFile() as fout:
        fin.write(data)
        fin.seek(0)
        code = program.run(fin, fout)
        fout.seek(0)
        return code, fout.read()


def run_with_pipes(program, data):
    proc = subprocess.Popen(program.argv, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    try:
        out, _ = proc.communicate(data, timeout=program.timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        return "hang", b""
    except BrokenPipeError:
        out = proc.stdout.read()
        proc.wait()
    return proc.returncode, out


def run_file_in_pipe_out(program, data):
    with tempfile.TemporaryFile() as fin:
        fin.write(data)
        fin.seek(0)
        proc = subprocess.Popen(program.argv, stdin=fin,
                                stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        try:
            out, _ = proc.communicate(timeout=program.timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            return "hang", b""
        return proc.returncode, out


def run_pipe_in_file_out(program, data):
    with tempfile.TemporaryFile() as fout:
        proc = subprocess.Popen(program.argv, stdin=subprocess.PIPE,
                                stdout=fout, stderr=subprocess.DEVNULL)
        try:
            proc.communicate(data, timeout=program.timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            return "hang", b""
        except BrokenPipeError:
            proc.wait()
        fout.seek(0)
        return proc.returncode, fout.read()


WAYS = {
    "file>file": run_with_files,
    "pipe>pipe": run_with_pipes,
    "file>pipe": run_file_in_pipe_out,
    "pipe>file": run_pipe_in_file_out,
}


class Results:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def skip(self, name, reason):
        self.skipped += 1
        print(f"SKIP {name}: {reason}")

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {name}: {detail}")


def describe(code, out):
    return f"exit {code!r}, output {out!r}"


# ------------------------------------------------------------ groups


def same_return_into_entry(match, seen):
    """{R}, the return address of the dialogue into the process entry, is
    one address: every report of a dialogue stop ends its chain there."""
    if match is None or "R" not in match.groupdict():
        return True
    seen.add(match.group("R"))
    return len(seen) == 1


def group_cases(program, results, cases_path):
    returns_into_entry = set()
    for case in load_cases(cases_path):
        data = unescape(case["input"])
        want = int(case["exit"])
        output = case["output"]
        pattern = expected_pattern(output)
        for way, run in WAYS.items():
            code, out = run(program, data)
            match = pattern.fullmatch(out)
            ok = (code == want and match is not None and
                  same_return_into_entry(match, returns_into_entry))
            results.check(f"{case['name']} [{way}]", ok,
                          f"{describe(code, out)}; want exit {want}, "
                          f"output {output}; returns into the entry seen: "
                          f"{sorted(returns_into_entry)}")


def group_sandbox(program, results, cases_path, launcher):
    """Every case again inside a sandbox that refuses the system calls which
    copy a process's memory, as container runtimes commonly do: the same
    bytes, reports and their backtraces included, and the same exit code."""
    sandboxed = Program(launcher, "")
    sandboxed.argv += program.argv
    for case in load_cases(cases_path):
        data = unescape(case["input"])
        outside = run_with_files(program, data)
        inside = run_with_files(sandboxed, data)
        results.check(f"{case['name']} [sandboxed]",
                      inside == outside and outside[0] == int(case["exit"]),
                      f"outside: {describe(*outside)}; "
                      f"inside: {describe(*inside)}")


def report_pattern(code):
    """The report of a stop in the dialogue, as a regular expression over
    bytes: the error address {E} twice, the return into the entry {R}, an
    empty line."""
    return (b"Runtime error " + str(code).encode() +
            rb" at \$(?P<E>[0-9A-F]{8})\r\n"
            rb"  \$(?P=E)\r\n  \$(?P<R>[0-9A-F]{8})\r\n\r\n")


DIALOGUE = b"vvedit chuslo a=vvedit chuslo b=vvedit operaciyu 3.500\r\n"
WORKED_INPUT = b"7\r\n2\r\n/\r\n\r\n"


def group_handles(program, results):
    """Handles that are closed, full, gone or of the wrong kind."""
    devnull = os.open(os.devnull, os.O_RDWR)

    # Closed standard input: the first read fails, the token is empty.
    with tempfile.TemporaryFile() as fout:
        proc = subprocess.Popen(
            ["/bin/sh", "-c", 'exec "$@" <&-', "sh"] + program.argv,
            stdout=fout, stderr=subprocess.DEVNULL)
        code = proc.wait(timeout=program.timeout)
        fout.seek(0)
        out = fout.read()
    results.check("closed input", code == 106 and re.fullmatch(
        rb"vvedit chuslo a=" + report_pattern(106), out) is not None,
        describe(code, out))

    # A directory as standard input reads as a failure, then 106.
    dir_fd = os.open(".", os.O_RDONLY | os.O_DIRECTORY)
    with tempfile.TemporaryFile() as fout:
        code = program.run(dir_fd, fout)
        fout.seek(0)
        out = fout.read()
    os.close(dir_fd)
    results.check("directory input", code == 106 and re.fullmatch(
        rb"vvedit chuslo a=" + report_pattern(106), out) is not None,
        describe(code, out))

    # Closed standard output: the dialogue runs to its end, but its output is
    # lost at the write-out, which must not count as success.
    with tempfile.TemporaryFile() as fin:
        fin.write(WORKED_INPUT)
        fin.seek(0)
        proc = subprocess.Popen(
            ["/bin/sh", "-c", 'exec "$@" >&-', "sh"] + program.argv,
            stdin=fin, stderr=subprocess.DEVNULL)
        code = proc.wait(timeout=program.timeout)
    results.check("closed output", code == 101, f"exit {code!r}")

    # A stopped run keeps its own code when the output is lost as well.
    with tempfile.TemporaryFile() as fin:
        fin.write(b"x\r\n")
        fin.seek(0)
        proc = subprocess.Popen(
            ["/bin/sh", "-c", 'exec "$@" >&-', "sh"] + program.argv,
            stdin=fin, stderr=subprocess.DEVNULL)
        code = proc.wait(timeout=program.timeout)
    results.check("closed output after an error", code == 106,
                  f"exit {code!r}")

    # A full device is a character device: the first prompt's write fails.
    if os.path.exists("/dev/full"):
        with tempfile.TemporaryFile() as fin:
            fin.write(WORKED_INPUT)
            fin.seek(0)
            with open("/dev/full", "wb") as full:
                code = program.run(fin, full)
        results.check("output to /dev/full", code == 101, f"exit {code!r}")

    # The null device is a character device too: every statement is written
    # out, all of them succeed.
    with tempfile.TemporaryFile() as fin:
        fin.write(WORKED_INPUT)
        fin.seek(0)
        code = program.run(fin, devnull)
    results.check("output to the null device", code == 0, f"exit {code!r}")

    # A pipe whose reader has gone: the write-out at exit fails.
    for data, want in ((WORKED_INPUT, 101), (b"x\r\n", 106)):
        r, w = os.pipe()
        os.close(r)
        with tempfile.TemporaryFile() as fin:
            fin.write(data)
            fin.seek(0)
            code = program.run(fin, w)
        os.close(w)
        results.check(f"pipe without reader ({want})", code == want,
                      f"exit {code!r}")

    # The same binary and input write the same report in every run.
    outs = {run_with_files(program, b"x\r\n")[1] for _ in range(3)}
    results.check("report repeats", len(outs) == 1, repr(outs))
    os.close(devnull)


def read_until(fd, wanted, seconds):
    data = b""
    deadline = time.monotonic() + seconds
    while wanted not in data:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            break
        try:
            chunk = os.read(fd, 1024)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    return data


def wait_for_raw_mode(fd, seconds):
    """Waits until the terminal no longer edits lines itself.

    Under Wine a terminal is a console: Wine's console host takes the
    terminal over, in raw mode, once the program has started, and from then
    on reads the keys itself. Keys typed before that would still be edited
    by the terminal, which turns Enter (CR) into LF; the console host reads
    an LF as Ctrl+J, not as the end of a line.
    """
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        import termios
        if not termios.tcgetattr(fd)[3] & termios.ICANON:
            return
        time.sleep(0.05)


class TerminalSession:
    """The program on a pseudo-terminal in its usual mode, typed at as a user
    types: Enter sends CR (the terminal hands the program LF, a console
    CR LF), the end-of-input key is the terminal's own (Ctrl-D)."""

    def __init__(self, program):
        import pty
        import termios
        self.wine = program.wine
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                # The program's bytes reach the screen unchanged: the
                # terminal would otherwise turn its LF into CR LF a second
                # time.
                attributes = termios.tcgetattr(1)
                attributes[1] &= ~termios.OPOST
                termios.tcsetattr(1, termios.TCSANOW, attributes)
                os.execvp(program.argv[0], program.argv)
            finally:
                os._exit(127)
        self.keys = {"{enter}": b"\r",
                     "{end}": termios.tcgetattr(self.fd)[6][termios.VEOF]}
        self.screen = b""
        self.code = None

    def wait_for(self, text, seconds=10):
        """True when `text` appears on the screen within `seconds`."""
        if text in self.screen:
            return True
        self.screen += read_until(self.fd, text, seconds)
        return text in self.screen

    def type(self, keys):
        if self.wine:
            wait_for_raw_mode(self.fd, 10)
        for name, key in self.keys.items():
            keys = keys.replace(name.encode(), key)
        os.write(self.fd, keys)

    def wait_for_end(self, seconds):
        """The exit code once the program ends within `seconds` with no
        further key; None, and the program killed, if it still waits."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.screen += read_until(self.fd, b"\0", 0.2)
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
            self.screen += read_until(self.fd, b"\0", 0.1)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        return None


A_PROMPT = b"vvedit chuslo a="
B_PROMPT = b"vvedit chuslo b="
OPERATION_PROMPT = b"vvedit operaciyu"

# Each session: the text awaited on the screen and the keys then typed, step
# by step; then the text the program writes next without further keys, and
# the exit code it ends with, again without further keys. A step's text must
# appear at once (within seconds), not after some later key.
TERMINAL_SESSIONS = (
    ("worked dialogue",
     ((A_PROMPT, b"7{enter}"), (B_PROMPT, b"2{enter}"),
      (OPERATION_PROMPT, b"/{enter}"), (b" 3.500\r\n", b"{enter}")),
     b"", 0),
    ("Enter alone at the operation prompt",
     ((A_PROMPT, b"7{enter}"), (B_PROMPT, b"2{enter}"),
      (OPERATION_PROMPT, b"{enter}"), (b"operation not\r\n", b"{enter}")),
     b"", 0),
    ("a typed line longer than one read",
     ((A_PROMPT, b" " * 300 + b"7{enter}"), (B_PROMPT, b"2{enter}"),
      (OPERATION_PROMPT, b"/{enter}"), (b" 3.500\r\n", b"{enter}")),
     b"", 0),
    ("end of input at the first prompt",
     ((A_PROMPT, b"{end}"),),
     b"Runtime error 106 at $", 106),
    ("end of input at the operation prompt",
     ((A_PROMPT, b"7{enter}"), (B_PROMPT, b"2{enter}"),
      (OPERATION_PROMPT, b"{end}")),
     b"operation not\r\n", 0),
)


def run_terminal_session(program, steps, last_text):
    """The exit code (None while the program still waits) and the screen."""
    session = TerminalSession(program)
    for text, keys in steps:
        if not session.wait_for(text):
            break
        session.type(keys)
    else:
        if session.wait_for(last_text):
            return session.wait_for_end(10), session.screen
    return session.wait_for_end(0), session.screen


def group_terminal(program, results):
    """On a terminal every prompt is on the screen before the read starts,
    and the keys a user types give the console's dialogue: Enter alone is an
    empty line, and the end of input ends the run at once.

    Under Wine the console host also writes escape sequences around each
    write (the cursor hidden and shown again); the prompts and the result
    line stand whole between them.
    """
    for name, steps, last_text, want in TERMINAL_SESSIONS:
        if program.wine and any(b"{end}" in keys for _, keys in steps):
            results.skip(f"terminal: {name}",
                         "Wine's console host turns no key into the end of "
                         "input (Ctrl-D is typed as a character, Ctrl-Z "
                         "Enter gives an empty line)")
            continue
        code, screen = run_terminal_session(program, steps, last_text)
        ended = "still waiting for a key" if code is None else f"exit {code}"
        results.check(f"terminal: {name}", code == want,
                      f"{ended}, want exit {want}, screen {screen!r}")


def group_heap(program, results):
    """A whole run allocates nothing on the heap (counted by valgrind, which
    is used here only to count: it computes long double in 64 bits)."""
    inputs = {"dialogue": WORKED_INPUT, "report": b"x\r\n",
              "fault": b"7\r\n0\r\n/\r\n\r\n"}
    for name, data in inputs.items():
        with tempfile.TemporaryFile() as fin, \
                tempfile.TemporaryDirectory() as folder:
            fin.write(data)
            fin.seek(0)
            log = os.path.join(folder, "valgrind.log")
            subprocess.run(["valgrind", f"--log-file={log}"] + program.argv,
                           stdin=fin, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=120)
            with open(log, encoding="latin-1") as f:
                text = f.read()
        results.check(f"no heap allocation ({name})",
                      "total heap usage: 0 allocs" in text, text[-400:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--wine", action="store_true",
                        help="the program is a Windows program under Wine")
    parser.add_argument("--cases",
                        default=os.path.join(os.path.dirname(__file__),
                                             "cases.txt"))
    parser.add_argument("--sandbox", default="",
                        help="launcher that runs a program in the sandbox")
    parser.add_argument("groups", nargs="+",
                        choices=["cases", "handles", "terminal", "heap",
                                 "sandbox"])
    args = parser.parse_args()
    program = Program(os.path.abspath(args.program), args.emulator,
                      args.wine)
    results = Results()
    for group in args.groups:
        if group == "cases":
            group_cases(program, results, args.cases)
        elif group == "handles":
            group_handles(program, results)
        elif group == "heap":
            group_heap(program, results)
        elif group == "sandbox":
            group_sandbox(program, results, args.cases,
                          os.path.abspath(args.sandbox))
        else:
            group_terminal(program, results)
    print(f"{results.passed} passed, {results.failed} failed, "
          f"{results.skipped} skipped")
    return 1 if results.failed or not results.passed else 0


if __name__ == "__main__":
    sys.exit(main())
