#!/usr/bin/env python3
"""End-to-end checks of the calculator executable.

Runs the built program as a user would: the dialogue cases of cases.txt with
standard input and output as files and as pipes (exact bytes and exit code),
and a few situations of the handles themselves (a terminal, in its usual
mode and raw, closed handles, a full device, a pipe without a reader, a
directory as input, reads that fail midway: a terminal that hangs up, a
connection reset). Where this machine gives no pseudo-terminal, the terminal
checks say so and are left out.

Usage: run_cases.py --program PATH [--emulator CMD [--wine]] [--sanitized]
                    [--sandbox LAUNCHER [--error-address-may-move]] GROUP...
Groups: cases, handles, terminal, heap (needs valgrind), sandbox (needs
--sandbox), inherited (what a parent leaves behind: a signal mask, resource
limits, non-blocking handles, and that the run sleeps while it waits).

With --wine the program is the Windows build, run by the emulator command
under Wine; where Wine or this machine differs, the check says so and what
it checks instead.
"""
import argparse
import collections
import fcntl
import os
import re
import resource
import select
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty

TIMEOUT = 20  # seconds; a run that takes longer counts as a hang
SKIPPED = 77  # the exit code when every check was left out, each saying why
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
    def __init__(self, path, emulator, wine=False, sanitized=False):
        self.path = path
        self.argv = shlex.split(emulator) + [path] if emulator else [path]
        self.wine = wine
        self.sanitized = sanitized
        self.timeout = WINE_TIMEOUT if wine else TIMEOUT

    def run(self, stdin, stdout, stderr=subprocess.DEVNULL, pass_fds=(),
            **start):
        """The exit code; `start` goes to Popen (preexec_fn, env)."""
        proc = subprocess.Popen(self.argv, stdin=stdin, stdout=stdout,
                                stderr=stderr, pass_fds=pass_fds, **start)
        try:
            return proc.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            return "hang"


def run_with_files(program, data, **start):
    with tempfile.TemporaryFile() as fin, tempfile.TemporaryFile() as fout:
        fin.write(data)
        fin.seek(0)
        code = program.run(fin, fout, **start)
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


def pseudo_terminal_missing():
    """Why this machine gives no pseudo-terminal, or None when it does."""
    try:
        master, slave = os.openpty()
    except OSError as error:
        return (f"no pseudo-terminal can be opened here ({error}); "
                f"/dev/pts is probably not mounted")
    os.close(master)
    os.close(slave)
    return None


def process_state(pid):
    """The state letter of /proc/PID/stat (S: asleep in a system call)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="latin-1") as f:
            return f.read().rpartition(")")[2].split()[0]
    except OSError:
        return ""


def asleep_in_read(pid, queue_fd, seconds=10):
    """True once the program has taken every byte waiting in its input
    (`queue_fd` shares that queue: a pipe's other end, a terminal, a socket)
    and sleeps in its next read; False when it ended instead. The sleep must
    last a few looks (an emulator may sleep briefly while it starts)."""
    deadline = time.monotonic() + seconds
    looks = 0
    while time.monotonic() < deadline:
        waiting = struct.unpack(
            "i", fcntl.ioctl(queue_fd, termios.FIONREAD, b"\0" * 4))[0]
        state = process_state(pid)
        if state in ("", "Z", "X"):
            return False
        looks = looks + 1 if waiting == 0 and state == "S" else 0
        if looks == 3:
            return True
        time.sleep(0.02)
    return False


class ScreenOutput:
    """A pseudo-terminal for the program's standard output, raw (the bytes
    reach the screen unchanged): a character device, so every prompt is on
    the screen before the program reads."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.screen = b""

    def started(self):
        os.close(self.slave)

    def wait_for(self, text, seconds=10):
        self.screen += read_until(self.master, text, seconds)
        return text in self.screen

    def rest(self):
        self.screen += read_until(self.master, b"\0", 1)
        os.close(self.master)
        return self.screen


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


ERROR_ADDRESS = re.compile(rb"(Runtime error \d+ at \$)[0-9A-F]{8}"
                           rb"(\r\n  \$)[0-9A-F]{8}")


def without_error_address(outcome):
    code, out = outcome
    return code, ERROR_ADDRESS.sub(rb"\1________\2________", out)


def sandbox_refused(launcher):
    """Why this machine cannot run the sandbox's tests, or None: the
    launcher exits with SKIPPED, saying why, where no seccomp filter can be
    installed (under a user-mode emulator)."""
    probe = subprocess.run(launcher + [shutil.which("true") or "/bin/true"],
                           stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=TIMEOUT)
    if probe.returncode != SKIPPED:
        return None
    return (probe.stdout + probe.stderr).decode("utf-8", "replace").strip()


def group_sandbox(program, results, cases_path, launcher,
                  error_address_may_move=False):
    """Every case again inside a sandbox (the launcher command): the same
    bytes, reports and their backtraces included, and the same exit code.
    One sandbox refuses the system calls which copy a process's memory, as
    container runtimes commonly do; another refuses to install any signal
    handler; a third refuses both.

    With error_address_may_move (the x87 in a build that keeps every value
    in memory), the error addresses are left out of the comparison: outside
    the sandbox the unit delivers an exception at the store of a result
    that precedes the delivery point's wait, in the same statement, while
    inside, with no handler, checked delivery names the wait itself."""
    sandboxed = Program(launcher[0], "")
    sandboxed.argv += launcher[1:] + program.argv
    if error_address_may_move:
        print("The error addresses are not compared: this build stores the "
              "x87's results before the delivery points' waits, where the "
              "unit delivers outside the sandbox; checked delivery inside "
              "names the waits. Everything else is compared byte for byte.")
    for case in load_cases(cases_path):
        data = unescape(case["input"])
        outside = run_with_files(program, data)
        inside = run_with_files(sandboxed, data)
        if error_address_may_move:
            outside = without_error_address(outside)
            inside = without_error_address(inside)
        results.check(f"{case['name']} [sandboxed]",
                      inside == outside and outside[0] == int(case["exit"]),
                      f"outside: {describe(*outside)}; "
                      f"inside: {describe(*inside)}")


def report_pattern(code, deep=False):
    """The report of a stop in the dialogue, as a regular expression over
    bytes: the error address {E} twice, the return into the entry {R}, an
    empty line. A deep report (a stop inside routines the dialogue called)
    has one or more backtrace lines in place of {R}."""
    backtrace = (rb"(  \$[0-9A-F]{8}\r\n)+" if deep
                 else rb"  \$(?P<R>[0-9A-F]{8})\r\n")
    return (b"Runtime error " + str(code).encode() +
            rb" at \$(?P<E>[0-9A-F]{8})\r\n  \$(?P=E)\r\n" + backtrace +
            rb"\r\n")


A_PROMPT = b"vvedit chuslo a="
B_PROMPT = b"vvedit chuslo b="
OPERATION_PROMPT = b"vvedit operaciyu"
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

    # A descriptor that cannot be read at all (an epoll instance: EINVAL).
    if not program.wine:
        poller = select.epoll()
        with tempfile.TemporaryFile() as fout:
            code = program.run(poller.fileno(), fout)
            fout.seek(0)
            out = fout.read()
        poller.close()
        results.check("unreadable input", code == 106 and re.fullmatch(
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

    if program.wine:
        results.skip("a pipe's CR and failed reads of a terminal and a "
                     "socket",
                     "they check the Linux program's reads of Linux "
                     "descriptors; a Windows program reads through Wine's "
                     "own layers")
        return
    check_pipe_keeps_cr_lf(program, results)
    check_failed_reads(program, results)


def check_pipe_keeps_cr_lf(program, results):
    """A CR at the end of a pipe's data may be followed by its LF in the
    next read: the operation line ends only when the LF has come, so the
    LF is not taken for the final Enter."""
    input_r, input_w = os.pipe()
    proc = subprocess.Popen(program.argv, stdin=input_r,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    os.close(input_r)
    steps = []
    for piece in (b"7\r\n2\r\n/\r", b"\n"):
        os.write(input_w, piece)
        steps.append(asleep_in_read(proc.pid, input_w))
    still_waiting = proc.poll() is None
    try:
        os.write(input_w, b"\r\n")
    except BrokenPipeError:
        pass  # the run has ended without its final Enter
    os.close(input_w)
    out, _ = proc.communicate(timeout=program.timeout)
    results.check("pipe: a CR at the end of the data waits for its LF",
                  all(steps) and still_waiting and proc.returncode == 0 and
                  out == DIALOGUE,
                  f"asleep after each piece {steps}, still waiting for the "
                  f"final Enter {still_waiting}; "
                  f"{describe(proc.returncode, out)}")


def hang_up_terminal(program, keys, prompt):
    """Standard input on a terminal that hangs up (its other side closes)
    while the program waits for a line, once `keys` are typed and `prompt`
    is on the screen; the exit code and the screen."""
    master, slave = os.openpty()
    os.write(master, keys)
    screen = ScreenOutput()
    proc = subprocess.Popen(program.argv, stdin=slave, stdout=screen.slave,
                            stderr=subprocess.DEVNULL)
    screen.started()
    ready = screen.wait_for(prompt) and asleep_in_read(proc.pid, slave)
    os.close(slave)
    os.close(master)
    code = proc.wait(timeout=program.timeout)
    return (code if ready else "never waited"), screen.rest()


def reset_connection(program, data, prompt):
    """Standard input on a connection that its peer resets while the
    program waits, once `data` was sent and `prompt` is on the screen; the
    exit code and the screen."""
    with socket.create_server(("127.0.0.1", 0)) as server:
        peer = socket.create_connection(server.getsockname())
        connection, _ = server.accept()
    peer.sendall(data)
    screen = ScreenOutput()
    proc = subprocess.Popen(program.argv, stdin=connection.fileno(),
                            stdout=screen.slave, stderr=subprocess.DEVNULL)
    screen.started()
    ready = (screen.wait_for(prompt) and
             asleep_in_read(proc.pid, connection.fileno()))
    peer.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                    struct.pack("ii", 1, 0))
    peer.close()  # with no lingering: the connection is reset
    connection.close()
    code = proc.wait(timeout=program.timeout)
    return (code if ready else "never waited"), screen.rest()


# Reads that fail after the dialogue has begun, each where it stops the run
# with the read's own code (a number prompt's first read gives 106 instead,
# as for a closed input above): the keys, the screen awaited, the way the
# read fails, and the code.
FAILED_READS = (
    ("terminal hung up at the operation prompt", b"7\n2\n",
     A_PROMPT + B_PROMPT + OPERATION_PROMPT, hang_up_terminal, 161),
    ("terminal hung up at a number prompt, after an empty line", b"7\n\n",
     A_PROMPT + B_PROMPT, hang_up_terminal, 161),
    ("connection reset at the operation prompt", b"7\n2\n",
     A_PROMPT + B_PROMPT + OPERATION_PROMPT, reset_connection, 162),
)


def check_failed_reads(program, results):
    missing = pseudo_terminal_missing()
    for name, keys, screen_before, fail, want in FAILED_READS:
        if missing:
            results.skip(f"failed read: {name}", missing)
            continue
        code, screen = fail(program, keys, screen_before)
        expected = re.escape(screen_before) + report_pattern(want)
        results.check(f"failed read: {name}", code == want and re.fullmatch(
            expected, screen) is not None, describe(code, screen))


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
        if not termios.tcgetattr(fd)[3] & termios.ICANON:
            return
        time.sleep(0.05)


class TerminalSession:
    """The program on a pseudo-terminal in its usual mode, typed at as a user
    types: Enter sends CR (the terminal hands the program LF, a console
    CR LF), the end-of-input key is the terminal's own (Ctrl-D)."""

    def __init__(self, program, nonblocking=False, raw=False):
        import pty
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
                if raw:
                    # As a tool may leave it: no line editing, no echo, no
                    # signal keys, and Enter arrives as the CR it sends.
                    tty.setraw(0)
                if nonblocking:
                    set_nonblocking(0)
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


# The sessions again on a terminal in raw mode, where each key reaches the
# program as it is typed and Enter is a lone CR: the end of a read.
RAW_TERMINAL_SESSIONS = TERMINAL_SESSIONS[:3]


def run_terminal_session(program, steps, last_text, nonblocking=False,
                         raw=False):
    """The exit code (None while the program still waits) and the screen."""
    session = TerminalSession(program, nonblocking, raw)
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
    missing = pseudo_terminal_missing()
    if missing:
        results.skip("every terminal session", missing)
        return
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
    if program.wine:
        results.skip("terminal in raw mode",
                     "Wine's console host sets the terminal raw itself, so "
                     "every session above already ran in raw mode")
        return
    for name, steps, last_text, want in RAW_TERMINAL_SESSIONS:
        code, screen = run_terminal_session(program, steps, last_text,
                                            raw=True)
        ended = "still waiting for a key" if code is None else f"exit {code}"
        results.check(f"raw terminal: {name}", code == want,
                      f"{ended}, want exit {want}, screen {screen!r}")


def group_heap(program, results):
    """A whole run allocates nothing on the heap (counted by valgrind, which
    is used here only to count: it computes long double in 64 bits)."""
    inputs = {"dialogue": WORKED_INPUT, "report": b"x\r\n",
              "fault": b"7\r\n0\r\n/\r\n\r\n"}
    if shutil.which("valgrind") is None:
        results.skip("no heap allocation", "valgrind is not installed "
                     "(apt-get install valgrind), which counts them")
        return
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


# ------------------------------------------------- what a parent leaves behind
#
# A process inherits more than its handles. Each situation below must give
# the bytes and the exit code of the undisturbed run (or 101 where the
# output cannot be written).

# The signals the program depends on: the fault signals of its handler, and
# the signals of a failing write.
INHERITED_SIGNALS = (signal.SIGFPE, signal.SIGSEGV, signal.SIGBUS,
                     signal.SIGILL, signal.SIGPIPE, signal.SIGXFSZ)


def set_nonblocking(fd):
    flags = fcntl.fcntl(fd, fcntl.F_GETFL)
    fcntl.fcntl(fd, fcntl.F_SETFL, flags | os.O_NONBLOCK)


def check_blocked_signals(program, results, cases):
    """Every case with those signals blocked: the mask carries over exec."""
    def block():
        signal.pthread_sigmask(signal.SIG_BLOCK, INHERITED_SIGNALS)

    for case in cases:
        data = unescape(case["input"])
        outside = run_with_files(program, data)
        blocked = run_with_files(program, data, preexec_fn=block)
        results.check(f"{case['name']} [signals blocked]",
                      blocked == outside,
                      f"undisturbed: {describe(*outside)}; "
                      f"blocked: {describe(*blocked)}")


def check_file_size_limit(program, results, cases):
    """Every case with a file-size limit of 0 and of half its output: the
    file holds the undisturbed bytes up to the limit, and the run ends with
    101, or with the code of the error that had already stopped it."""
    for case in cases:
        data = unescape(case["input"])
        code, out = run_with_files(program, data)
        for limit in (0, len(out) // 2):
            def limited(limit=limit):
                resource.setrlimit(resource.RLIMIT_FSIZE,
                                   (limit, resource.RLIM_INFINITY))
            got = run_with_files(program, data, preexec_fn=limited)
            want = (code if code != 0 else 101, out[:limit])
            results.check(f"{case['name']} [file size limit {limit}]",
                          got == want,
                          f"{describe(*got)}; want {describe(*want)}")


# Inputs typed with pauses: before the first number, inside a token, before
# the operation and before the final Enter, where a read of a non-blocking
# pipe finds nothing yet.
PAUSED_INPUTS = (
    (b"7", b"\r\n2", b"\r\n", b"/", b"\r\n\r\n"),
    (b"7", b"\r\n0\r\n", b"/\r\n", b"\r\n"),
)
PAUSE = 0.1  # seconds


# An open-file limit of 0, under which no call that needs a descriptor slot
# (poll among them) succeeds, while the handles already open stay usable. A
# parent sets it before the program starts; where an emulator or a dynamic
# loader must open files before the program's first instruction, it is set
# on the running program instead, once it sleeps in its first read.
FROM_THE_START = "from the start"
ONCE_WAITING = "once the program waits"


def open_file_limit_way(program, emulator):
    """How the open-file limit of 0 can be given to the program here."""
    if emulator or is_dynamically_linked(program.path):
        return ONCE_WAITING
    return FROM_THE_START


def emulator_of(program):
    """What runs the program when the processor does not: the emulator
    named, or the one the system itself starts for a program of another
    processor (an interpreter registered for its format with binfmt_misc,
    as in a root of another architecture), found by starting the program
    as the cases start it and reading which file the process runs. None
    where the process runs the program itself, or /proc cannot tell."""
    if program.argv[0] != program.path:
        return program.argv[0]
    input_r, input_w = os.pipe()
    proc = subprocess.Popen(program.argv, stdin=input_r,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(input_r)
    try:
        # The process has run its file since Popen returned; it waits in
        # its first read of the open pipe.
        running = os.readlink(f"/proc/{proc.pid}/exe")
    except OSError:
        running = None
    finally:
        proc.kill()
        proc.wait()
        os.close(input_w)
    if running is None or running == os.path.realpath(program.path):
        return None
    return running


def no_open_files():
    resource.setrlimit(resource.RLIMIT_NOFILE, (0, 0))


def start_limited(program, limit, stdin, stdout):
    """The program started on those handles, under the open-file `limit`
    (None, FROM_THE_START or ONCE_WAITING); the caller sets the latter with
    limit_once_waiting."""
    return subprocess.Popen(
        program.argv, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL,
        preexec_fn=no_open_files if limit == FROM_THE_START else None)


def limit_once_waiting(proc, limit, input_w):
    """For ONCE_WAITING: the limit of 0 set once the program sleeps in its
    first read of the pipe whose writing end is `input_w`."""
    if limit == ONCE_WAITING and asleep_in_read(proc.pid, input_w):
        resource.prlimit(proc.pid, resource.RLIMIT_NOFILE, (0, 0))


def wait_with_usage(proc, timeout):
    """The exit code of `proc` and the processor time it used, user and
    system, in seconds; "hang" and None when it did not end in time."""
    deadline = time.monotonic() + timeout
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            proc.returncode = os.waitstatus_to_exitcode(status)
            return proc.returncode, usage.ru_utime + usage.ru_stime
        if time.monotonic() > deadline:
            proc.kill()
            proc.wait()
            return "hang", None
        time.sleep(0.01)


def run_paused_nonblocking(program, pieces, pause=PAUSE, limit=None):
    """The program on non-blocking pipes, its input written piece by piece
    after a pause each; the exit code, the output and the processor time."""
    input_r, input_w = os.pipe()
    output_r, output_w = os.pipe()
    set_nonblocking(input_r)
    set_nonblocking(output_w)
    proc = start_limited(program, limit, input_r, output_w)
    os.close(input_r)
    os.close(output_w)
    limit_once_waiting(proc, limit, input_w)
    try:
        for piece in pieces:
            time.sleep(pause)
            os.write(input_w, piece)
    except BrokenPipeError:
        pass  # the run has stopped before the rest of its input
    os.close(input_w)
    out = read_until(output_r, b"\0", program.timeout)
    os.close(output_r)
    code, seconds = wait_with_usage(proc, program.timeout)
    return code, out, seconds


def run_into_full_pipe(program, data, pause=5 * PAUSE, limit=None):
    """The program's output on a non-blocking pipe that is full when it
    starts and read only after `pause`; the exit code, what the program
    wrote after the filling, and the processor time."""
    output_r, output_w = os.pipe()
    set_nonblocking(output_w)
    filling = 0
    try:
        while True:
            filling += os.write(output_w, b"." * 4096)
    except BlockingIOError:
        pass
    input_r, input_w = os.pipe()
    proc = start_limited(program, limit, input_r, output_w)
    os.close(input_r)
    os.close(output_w)
    limit_once_waiting(proc, limit, input_w)
    try:
        os.write(input_w, data)
    except BrokenPipeError:
        pass
    os.close(input_w)
    time.sleep(pause)
    out = read_until(output_r, b"\0", program.timeout)
    os.close(output_r)
    code, seconds = wait_with_usage(proc, program.timeout)
    return code, out[filling:], seconds


def is_dynamically_linked(path):
    """True when the ELF file names a program interpreter (PT_INTERP)."""
    with open(path, "rb") as f:
        header = f.read(64)
        if header[:4] != b"\x7fELF":
            return False
        wide = header[4] == 2
        order = "<" if header[5] == 1 else ">"
        if wide:
            offset, = struct.unpack_from(order + "Q", header, 32)
            size, count = struct.unpack_from(order + "HH", header, 54)
        else:
            offset, = struct.unpack_from(order + "I", header, 28)
            size, count = struct.unpack_from(order + "HH", header, 42)
        for i in range(count):
            f.seek(offset + i * size)
            kind, = struct.unpack(order + "I", f.read(4))
            if kind == 3:
                return True
    return False


def check_nonblocking_handles(program, results, emulator):
    """Handles whose open file a parent set non-blocking: a pipe whose
    writer pauses, a full pipe, a terminal. The program waits as on
    blocking handles, also under an open-file limit of 0, where poll
    refuses to wait."""
    way = open_file_limit_way(program, emulator)
    limits = ((None, ""), (way, f", open-file limit 0 {way}"))
    for limit, named in limits:
        for pieces in PAUSED_INPUTS:
            want = run_with_files(program, b"".join(pieces))
            got = run_paused_nonblocking(program, pieces, limit=limit)[:2]
            results.check(f"non-blocking pipes, input {pieces!r} with "
                          f"pauses{named}", got == want,
                          f"{describe(*got)}; want {describe(*want)}")
        want = run_with_files(program, WORKED_INPUT)
        got = run_into_full_pipe(program, WORKED_INPUT, limit=limit)[:2]
        results.check(f"non-blocking output pipe, full at the start{named}",
                      got == want, f"{describe(*got)}; want {describe(*want)}")
    check_sleeps_while_waiting(program, results, limits)
    missing = pseudo_terminal_missing()
    if missing:
        results.skip("non-blocking terminal", missing)
        return
    name, steps, last_text, want_code = TERMINAL_SESSIONS[0]
    code, screen = run_terminal_session(program, steps, last_text,
                                        nonblocking=True)
    results.check(f"non-blocking terminal: {name}", code == want_code,
                  f"exit {code}, want {want_code}, screen {screen!r}")


# The pause of the writer or the reader in which the run must sleep, and
# the most processor time it may use over that pause: a wait that polls
# without sleeping spends about the whole pause, or the share of a
# processor the machine gives it.
SLEEP_PAUSE = 2.0  # seconds
MOST_TIME_WHILE_WAITING = SLEEP_PAUSE / 8


def check_sleeps_while_waiting(program, results, limits):
    """While the writer of a non-blocking input pipe or the reader of a
    non-blocking output pipe pauses, the run sleeps: its processor time
    (getrusage of the child) stays far below the pause."""
    runs = (
        ("writer", lambda limit: run_paused_nonblocking(
            program, (WORKED_INPUT[:6], WORKED_INPUT[6:]), SLEEP_PAUSE / 2,
            limit)),
        ("reader", lambda limit: run_into_full_pipe(
            program, WORKED_INPUT, SLEEP_PAUSE, limit)),
    )
    for limit, named in limits:
        for who, run in runs:
            code, out, seconds = run(limit)
            name = f"sleeps while the {who} pauses{named}"
            if seconds is not None:
                print(f"{name}: {seconds:.3f} s of processor time over "
                      f"{SLEEP_PAUSE} s")
            results.check(name, code == 0 and out == DIALOGUE and
                          seconds is not None and
                          seconds < MOST_TIME_WHILE_WAITING,
                          f"{describe(code, out)}, processor time "
                          f"{seconds} s, want below "
                          f"{MOST_TIME_WHILE_WAITING} s")


STACK_LIMIT_RUNS = 20


def check_stack_at_its_end(program, results):
    """A division by zero under stack limits just large enough for the run,
    many times each (where the stack starts within its first pages varies
    from run to run): every run that reaches the division gives the
    undisturbed bytes and 200, never a cut-off report followed by a second
    one. A run may also stop earlier with one report of a stack overflow
    (202), or die before the program's first instruction (killed by SIGSEGV
    with nothing written: the system's start-up found no room; in the
    sanitizer build, also the sanitizer's own start-up, which reports its
    stack overflow and exits 1)."""
    data = b"7\r\n0\r\n/\r\n\r\n"
    want = run_with_files(program, data)
    env = {name: value for name, value in os.environ.items()
           if name == "ASAN_OPTIONS"}
    # The last run's standard error, kept in the sanitizer build only.
    last_error = b""

    def run(kib):
        nonlocal last_error

        def limited():
            resource.setrlimit(resource.RLIMIT_STACK,
                               (kib * 1024, resource.RLIM_INFINITY))
        if not program.sanitized:
            return run_with_files(program, data, preexec_fn=limited, env=env)
        with tempfile.TemporaryFile() as err:
            got = run_with_files(program, data, preexec_fn=limited, env=env,
                                 stderr=err)
            err.seek(0)
            last_error = err.read()
        return got

    def acceptable(got):
        code, out = got
        if got == want or (code == -signal.SIGSEGV and out == b""):
            return True
        if program.sanitized and code == 1 and out == b"":
            return died_in_sanitizer_start_up(program, last_error)
        # A stack overflow inside the dialogue: after a prompt, one report
        # with the backtrace from wherever the stack ran out.
        overflow = (rb"(vvedit chuslo a=(vvedit chuslo b="
                    rb"(vvedit operaciyu)?)?)" +
                    report_pattern(202, deep=True))
        return code == 202 and re.fullmatch(overflow, out) is not None

    smallest = next((kib for kib in range(4, 257)
                     if any(run(kib) == want for _ in range(5))), None)
    if smallest is None:
        results.check("stack at its end", False,
                      "no stack limit up to 256 KiB lets the run reach its "
                      "division")
        return
    outcomes = collections.Counter()
    for kib in range(smallest, smallest + 6):
        for _ in range(STACK_LIMIT_RUNS):
            got = run(kib)
            outcomes["undisturbed" if got == want else got[0]] += 1
            if not acceptable(got):
                detail = f"{describe(*got)}; want {describe(*want)}"
                if last_error:
                    detail += f"; standard error {last_error[:2000]!r}"
                results.check(f"stack at its end, limit {kib} KiB", False,
                              detail)
                return
    print(f"stack at its end: {STACK_LIMIT_RUNS} runs under each limit "
          f"from {smallest} to {smallest + 5} KiB: {dict(outcomes)}")
    results.check("stack at its end", outcomes["undisturbed"] > 0,
                  "no run reached the division")


def died_in_sanitizer_start_up(program, err):
    """The address sanitizer's report of a stack overflow (it then exits 1)
    in which no frame is the program's: none in main, none in the program's
    file where the frames are not symbolised. Its start-up, which runs before
    the program's first instruction, found no room."""
    frames = re.findall(rb"^ *#\d+ 0x[0-9a-f]+ .*$", err, re.MULTILINE)
    return (b"ERROR: AddressSanitizer: stack-overflow " in err and
            len(frames) > 0 and
            not any(b" in main " in frame or
                    b"(" + program.path.encode() + b"+" in frame
                    for frame in frames))


def group_inherited(program, results, cases_path):
    """What a parent leaves behind."""
    if program.wine:
        # Windows has none of it: no signal masks, no file-size limit, no
        # non-blocking mode for these handles, and a stack as large as the
        # program's own header says.
        results.skip("inherited signal mask and file-size limit",
                     "they reach Wine's own Linux process, which Wine leaves "
                     "as it finds them: a blocked SIGFPE or a write beyond "
                     "the limit ends that process before the Windows "
                     "program learns of anything, and a Windows program "
                     "cannot change its Linux process's signals")
        results.skip("non-blocking handles and a stack at its end",
                     "a Windows handle has no non-blocking mode, and a "
                     "Windows program's stack is as large as its own header "
                     "says, whatever its parent's limits")
        return
    cases = load_cases(cases_path)
    emulator = emulator_of(program)
    if emulator and program.argv[0] == program.path:
        # No emulator named, yet one runs the program: the system starts
        # it for the program's processor, and it opens its own files
        # before the program's first instruction, as a named one does.
        print(f"the system runs the program through {emulator}: the "
              f"open-file limit of 0 is set once the program waits, and "
              f"the stack at its end is left out, as under a named emulator")
    check_blocked_signals(program, results, cases)
    check_file_size_limit(program, results, cases)
    check_nonblocking_handles(program, results, emulator)
    if emulator:
        results.skip("stack at its end",
                     "the emulator gives the program a stack of its own, "
                     "whatever the limit its parent set")
    else:
        check_stack_at_its_end(program, results)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--wine", action="store_true",
                        help="the program is a Windows program under Wine")
    parser.add_argument("--sanitized", action="store_true",
                        help="the program runs the address sanitizer, whose "
                             "start-up needs stack of its own")
    parser.add_argument("--cases",
                        default=os.path.join(os.path.dirname(__file__),
                                             "cases.txt"))
    parser.add_argument("--sandbox", default="",
                        help="launcher command that runs a program in the "
                             "sandbox")
    parser.add_argument("--error-address-may-move", action="store_true",
                        help="sandbox: the error addresses are not "
                             "compared (the x87 in a debug build)")
    parser.add_argument("groups", nargs="+",
                        choices=["cases", "handles", "terminal", "heap",
                                 "sandbox", "inherited"])
    args = parser.parse_args()
    program = Program(os.path.abspath(args.program), args.emulator,
                      args.wine, args.sanitized)
    if args.sandbox:
        refused = sandbox_refused(shlex.split(args.sandbox))
        if refused:
            print(refused)
            return SKIPPED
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
                          shlex.split(args.sandbox),
                          args.error_address_may_move)
        elif group == "inherited":
            group_inherited(program, results, args.cases)
        else:
            group_terminal(program, results)
    print(f"{results.passed} passed, {results.failed} failed, "
          f"{results.skipped} skipped")
    if results.failed:
        return 1
    if not results.passed:
        # Nothing ran: not run (CTest's SKIP_RETURN_CODE) where every check
        # said why it was left out, a failure where nothing was checked.
        return SKIPPED if results.skipped else 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
