#!/usr/bin/env python3
"""The program as a user installs it: through cmake --install, the Debian
packages of this tree and the Windows .zip, each made into a fresh folder,
its files listed and its program run through the worked dialogue (7, 2,
"/" gives " 3.500").

Usage: check_package.py install|deb|zip|manual|examples
           --config BUILD/packaging.json --work DIR [--emulator CMD [--wine]]

install: cmake --install into a prefix: the program, the README, the
    licence and the manual (as text on Windows).
deb: the source package and the build's architecture's packages, made by
    Debian's tools (packaging/build-debs, without the suite): control
    fields, files, a stripped static program with the code of the build
    under test, the copyright file, the symbols' package that names a
    report's address as the build's own program does, and lintian's verdict
    on all of them; and the source package made again from a copy of the
    tree outside git that holds what builds, tests and editors leave
    behind, which must be the same bytes. Where CALCULATOR_DEBS_MADE names
    a folder of packages already made of this commit (by a release, or
    before the x86 test machine starts), those are checked instead of
    making them again.
zip: the Windows package: its files, the program's version block,
    manifest and header time stamp, the map of its routines (routines.txt)
    against the reports of e2e_places' stops and the Windows README's
    example, and the README's lookup with mingw-w64's addr2line.
manual: the manual page, which groff renders without a warning.
examples: what the README, the manual page and the Windows README show of
    the program: its dialogue on a terminal, and the transcripts of its
    runs, run and compared (report addresses aside, which move with the
    compiler).
The packages are checked for the same bytes in every build: every file's
time is the changelog's date, and no file holds the source folder's path.

Exits 77 (skipped, with the reason printed) where a tool it needs is
missing; what else it could check, it checks first.
"""
import argparse
import gzip
import io
import os
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import time
import xml.etree.ElementTree as ElementTree
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "packaging"))
from run_cases import (A_PROMPT, B_PROMPT, DIALOGUE,  # noqa: E402
                       OPERATION_PROMPT, WORKED_INPUT, Program,
                       pseudo_terminal_missing, run_terminal_session,
                       run_with_files)
import check_places  # noqa: E402
import common  # noqa: E402
import pe_resources  # noqa: E402

SKIPPED = 77
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
MANUAL = os.path.join(SOURCE, "doc", "calculator.1")
README = os.path.join(SOURCE, "README.md")
WINDOWS_README = os.path.join(SOURCE, "packaging", "windows", "README.txt.in")


class Check:
    def __init__(self):
        self.failures = []
        self.left_out = []

    def that(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)

    def leave_out(self, what):
        print("LEFT OUT: " + what)
        self.left_out.append(what)


def contents(path):
    with open(path, "rb") as f:
        return f.read()


def files_under(folder):
    """Every file and link below `folder`, as paths relative to it."""
    return {relative for relative in common.paths_under(folder)
            if not os.path.isdir(os.path.join(folder, relative))
            or os.path.islink(os.path.join(folder, relative))}


def check_files(check, folder, expected):
    listed = files_under(folder)
    check.that(listed == set(expected),
               f"files {sorted(listed)} are {sorted(expected)}")


def windows_readme(version):
    """The README for Windows users as the build writes it."""
    template = contents(os.path.join(SOURCE, "packaging", "windows",
                                     "README.txt.in"))
    return template.replace(b"@PROJECT_VERSION@", version.encode())


def check_documents(check, folder, readme, license_text, readme_text):
    """The README (`readme_text`) and the licence, with LF or CR LF line
    ends."""
    for name, wanted, what in [
            (readme, readme_text, "the README"),
            (license_text, contents(os.path.join(SOURCE, "LICENSE")),
             "the licence")]:
        path = os.path.join(folder, name)
        check.that(os.path.isfile(path) and
                   contents(path).replace(b"\r\n", b"\n") == wanted,
                   f"{name} is {what}")


def check_dialogue(check, args, path):
    """The worked dialogue through the program at `path`, with standard
    input and output as files."""
    if not os.path.isfile(path):
        check.that(False, f"{path} runs the worked dialogue (no such file)")
        return
    program = Program(path, args.emulator, args.wine)
    code, out = run_with_files(program, WORKED_INPUT)
    check.that(code == 0 and out == DIALOGUE,
               f"{path} runs the worked dialogue (exit {code!r}, "
               f"output {out!r})")


def report(args, path, data):
    """The error code and the addresses (the error address first) of the
    report of a run of the program at `path` on `data`, or (None, [])."""
    _, out = run_with_files(Program(path, args.emulator, args.wine), data)
    found = check_places.REPORT.search(out)
    if not found:
        return None, []
    return int(found.group(1)), ADDRESS.findall(found.group(0).decode())


def report_address(args, path):
    """The address of the report of an invalid first number, as
    0x<8 digits>, or None."""
    code, addresses = report(args, path, b"x\r\n")
    return "0x" + addresses[0] if code == 106 else None


def check_reproducible(check, tree, times, date, build_paths):
    """Every time in the package is the changelog's `date`, and no file (nor
    a compressed file's contents) holds the path of the source or the build
    folder."""
    other = sorted(name for name, stamp in times.items() if stamp != date)
    check.that(not other, f"every file's time is the changelog's date {date} "
               f"(others: {other})")
    leaking = []
    for relative in files_under(tree):
        path = os.path.join(tree, relative)
        if os.path.islink(path):
            continue
        data = contents(path)
        if relative.endswith(".gz"):
            data = gzip.decompress(data)
        if any(folder.encode() in data for folder in build_paths):
            leaking.append(relative)
    check.that(not leaking, f"no file holds a build path (these do: "
               f"{leaking})")


# ------------------------------------------------------------ examples
#
# What the documents show of the program is run and compared: a dialogue
# on a terminal (the typed answers on the prompts' lines), and transcripts,
# each command after "$ " and what it writes on the lines below it. The
# report addresses a transcript shows are not compared: they are where the
# compiler put the code, which differs between compilers (Debian 12's gcc 12
# and Debian 13's gcc 14 lay out the same source differently). Every
# address shown stands for the one this build writes in its place, and a
# later command of the transcript that names it is run with that one. What
# a lookup of it names is compared whole: the routines and the source lines
# are the source's own, and a line added above them moves them.

ADDRESS = re.compile(r"\$([0-9A-F]{8})")


def markdown_blocks(path):
    """The fenced code blocks of a Markdown file, each as its lines."""
    blocks, block = [], None
    for line in contents(path).decode().splitlines():
        if line.startswith("```"):
            if block is None:
                block = []
            else:
                blocks.append(block)
                block = None
        elif block is not None:
            block.append(line)
    return blocks


def manual_blocks(path):
    """The unfilled blocks (.nf to .fi) of a manual page, as the text the
    reader sees of them."""
    escapes = (("\\(aq", "'"), ("\\(dq", '"'), ("\\-", "-"), ("\\e", "\\"))
    blocks, block = [], None
    for line in contents(path).decode().splitlines():
        if line == ".nf":
            block = []
        elif line == ".fi" and block is not None:
            blocks.append(block)
            block = None
        elif block is not None:
            for escape, text in escapes:
                line = line.replace(escape, text)
            block.append(line)
    return blocks


def indented_blocks(path):
    """The blocks of a plain text file indented by four spaces."""
    blocks, block = [], []
    for line in contents(path).decode().splitlines() + [""]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block:
            blocks.append(block)
            block = []
    return blocks


def transcript(block):
    """The commands of a block and the lines each writes, or None when the
    block holds no command."""
    steps = []
    for line in block:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        elif steps:
            steps[-1][1].append(line)
    return steps or None


def is_terminal_dialogue(block):
    return bool(block) and block[0].startswith(A_PROMPT.decode())


def masked(text):
    return ADDRESS.sub("$XXXXXXXX", text)


def wrapper(folder, name, argv):
    """An executable `name` in `folder` that runs `argv` with its
    arguments, on this process's PATH (where a program `argv` starts finds
    the real one of the same name, such as Wine's runner its `wine`)."""
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"#!/bin/sh\nPATH={shlex.quote(os.environ['PATH'])}\n"
                f"export PATH\nexec {' '.join(map(shlex.quote, argv))} "
                f'"$@"\n')
    os.chmod(path, 0o755)


def run_transcript(check, where, steps, folder, commands):
    """Runs the commands of a transcript with bash in `folder`, each of
    `commands` (name: argv) on the PATH, and compares what each writes on
    standard output (CR LF read as a line end) with the lines shown."""
    tools = os.path.join(folder, ".tools")
    for name, argv in commands.items():
        wrapper(tools, name, argv)
    environment = dict(os.environ,
                       PATH=tools + os.pathsep + os.environ["PATH"])
    ours = {}  # a shown address: this build's in its place
    for command, shown in steps:
        command = re.sub(r"0x([0-9A-F]{8})",
                         lambda m: "0x" + ours.get(m.group(1), m.group(1)),
                         command)
        # Into a file: a server a command leaves running (Wine's) would
        # hold a pipe open.
        with tempfile.TemporaryFile() as output:
            try:
                subprocess.run(["bash", "-c", command], cwd=folder,
                               env=environment, stdin=subprocess.DEVNULL,
                               stdout=output, stderr=subprocess.DEVNULL,
                               timeout=120)
                output.seek(0)
                out = output.read().replace(b"\r\n", b"\n").decode(
                    errors="replace")
            except subprocess.TimeoutExpired:
                out = "(no end within 120 s)"
        wanted = "".join(line + "\n" for line in shown)
        same = masked(out) == masked(wanted)
        check.that(same, f"{where}: $ {command}" + (
            "" if same else f"\n  shows   {wanted!r}\n  writes  {out!r}"))
        if same:
            ours.update(zip(ADDRESS.findall(wanted), ADDRESS.findall(out)))


def check_terminal_dialogue(check, where, block, program):
    """A dialogue as a terminal shows it: each prompt's line ends in the
    answer typed there; the program's own lines follow, then one Enter ends
    the run."""
    missing = pseudo_terminal_missing()
    if missing:
        check.leave_out(f"{where}: the dialogue on a terminal ({missing})")
        return
    prompts = (A_PROMPT, B_PROMPT, OPERATION_PROMPT)
    steps, awaited = [], b""
    for line in (text.encode() for text in block):
        prompt = next((p for p in prompts if line.startswith(p)), None)
        if prompt is not None and not awaited:
            steps.append((prompt, line[len(prompt):] + b"{enter}"))
        else:
            awaited += line + b"\r\n"
    steps.append((awaited, b"{enter}"))
    code, screen = run_terminal_session(program, steps, b"")
    # Echoed, Enter moves to the next line; the program ends its own lines
    # with CR LF.
    shown = "\n".join(block) + "\n\n"
    seen = screen.replace(b"\r\n", b"\n").decode(errors="replace")
    same = code == 0 and seen == shown
    check.that(same, f"{where}: the dialogue on a terminal" + (
        "" if same else f" (exit {code}, screen {seen!r})"))


def document_examples(check, name, blocks, program, folder):
    """The dialogues and transcripts of the program alone in `blocks`; a
    transcript of other tools must be one that a package check runs (the
    lookups of a report's addresses in the symbols' package and in the
    Windows program)."""
    for number, block in enumerate(blocks, 1):
        where = f"{name}, block {number}"
        steps = transcript(block)
        if is_terminal_dialogue(block):
            check_terminal_dialogue(check, where, block, program)
        elif steps and all(command.startswith("printf ")
                           for command, _ in steps):
            place = common.fresh(os.path.join(folder, f"{name}-{number}"))
            wrapper(place, os.path.join("build", "release", "calculator"),
                    program.argv)
            run_transcript(check, where, steps, place,
                           {"calculator": program.argv})
        elif steps:
            check.that(any(lookup_block(block, key) for key in
                           ("deb", "zip")),
                       f"{where}: a transcript of other tools, which "
                       f"package_deb or package_zip runs ({block[0]})")


def lookup_block(block, key):
    """Whether `block` is the lookup of a report's addresses that the
    package check `key` runs: in the symbols' package (deb) or in the
    Windows program (zip)."""
    text = "\n".join(block)
    return {"deb": "$ dpkg-deb -x calculator-dbgsym_" in text,
            "zip": "i686-w64-mingw32-addr2line" in text}[key]


def readme_lookup(key):
    """The transcript of the README's lookup that the package check `key`
    runs."""
    return next(transcript(block) for block in markdown_blocks(README)
                if lookup_block(block, key))


def check_examples(check, args, config):
    program = Program(os.path.join(config["build"], "calculator"),
                      args.emulator, args.wine)
    for name, blocks in (("README.md", markdown_blocks(README)),
                         ("calculator.1", manual_blocks(MANUAL)),
                         ("README.txt", indented_blocks(WINDOWS_README))):
        document_examples(check, name, blocks, program, args.work)


def check_install(check, args, config):
    prefix = common.fresh(os.path.join(args.work, "prefix"))
    subprocess.run(["cmake", "--install", config["build"], "--prefix",
                    prefix], check=True)
    if config["system"] == "Windows":
        program, readme, license_text, manual = \
            "calculator.exe", "README.txt", "LICENSE.txt", "calculator.txt"
        readme_text = windows_readme(config["version"])
        others = ["routines.txt"]
    else:
        doc = os.path.join("share", "doc", "calculator")
        program = os.path.join("bin", "calculator")
        readme = os.path.join(doc, "README.md")
        license_text = os.path.join(doc, "LICENSE")
        manual = os.path.join("share", "man", "man1", "calculator.1")
        readme_text = contents(os.path.join(SOURCE, "README.md"))
        others = []
    check_files(check, prefix,
                [program, readme, license_text, manual] + others)
    check_documents(check, prefix, readme, license_text, readme_text)
    manual_text = contents(os.path.join(prefix, manual)) \
        if os.path.isfile(os.path.join(prefix, manual)) else b""
    check.that(b"EXIT STATUS" in manual_text, f"{manual} is the manual")
    check_dialogue(check, args, os.path.join(prefix, program))


def has_interpreter(config, path):
    """True when the ELF program at `path` names a program interpreter (the
    dynamic loader), that is, needs shared libraries at run time; read by
    the target's own readelf, whatever its word size and byte order."""
    headers = subprocess.run([config["readelf"], "-l", "--wide", path],
                             capture_output=True, text=True,
                             check=True).stdout
    return re.search(r"^\s*INTERP\s", headers, re.MULTILINE) is not None


def section_names(config, path):
    listing = subprocess.run([config["readelf"], "-S", "--wide", path],
                             capture_output=True, text=True,
                             check=True).stdout
    return set(re.findall(r"\]\s+(\.\S+)", listing))


def deb_fields(package):
    fields = subprocess.run(["dpkg-deb", "--field", package],
                            capture_output=True, text=True,
                            check=True).stdout
    print(fields, end="")
    return dict(line.split(": ", 1) for line in fields.splitlines()
                if ": " in line and not line.startswith(" "))


def deb_times(package):
    """The time of every member of a package's data, by path."""
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", package],
                          capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return {member.name: member.mtime for member in archive}


def manual_first_paragraph():
    """The first paragraph of the manual's DESCRIPTION as plain words: its
    font macros (.B, .IR...) reduced to their text."""
    source = contents(MANUAL).decode()
    paragraph = source.split("\n.SH DESCRIPTION\n", 1)[1]
    paragraph = paragraph.split("\n.PP\n", 1)[0].replace("\\-", "-")
    pieces = []
    for line in paragraph.splitlines():
        macro, _, rest = line.partition(" ")
        if macro in (".B", ".I"):
            pieces.append(rest)
        elif macro in (".BR", ".IR", ".RB", ".RI", ".BI", ".IB"):
            pieces.append("".join(rest.split()))
        else:
            pieces.append(line)
    return " ".join(" ".join(pieces).split())


def long_description(package):
    """The extended description of a package, as one line of words."""
    text = subprocess.run(["dpkg-deb", "--field", package, "Description"],
                          capture_output=True, text=True, check=True).stdout
    return " ".join(text.split("\n", 1)[1].split())


def loaded_image(config, path, image):
    """What the loader maps of the ELF program at `path`: the addresses and
    sizes of its loaded segments, and the bytes of its loaded sections
    (written to `image`), all but the build ID, which is a checksum of the
    whole file, its debug information included."""
    subprocess.run([config["objcopy"], "-O", "binary",
                    "--remove-section=.note.gnu.build-id", path, image],
                   check=True)
    headers = subprocess.run([config["readelf"], "-l", "--wide", path],
                             capture_output=True, text=True,
                             check=True).stdout
    segments = [(fields[2], fields[5]) for fields in
                (line.split() for line in headers.splitlines())
                if fields and fields[0] == "LOAD"]
    return segments, contents(image)


def build_debs(check, args, config):
    """The source package and the build's architecture's packages, made by
    packaging/build-debs from this tree without the suite (this suite is
    the one running). Returns their folder, or None."""
    out = os.path.join(args.work, "packages")
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL",
                                   "DEB_BUILD_PROFILES")}
    environment.update(DEB_BUILD_OPTIONS="nocheck",
                       JOBS=os.environ.get("JOBS", "2"))
    log_path = os.path.join(args.work, "build.log")
    with open(log_path, "wb") as log:
        made = subprocess.run(
            [os.path.join(SOURCE, "packaging", "build-debs"), out,
             config["deb_architecture"]], env=environment, stdout=log,
            stderr=subprocess.STDOUT)
    if made.returncode != 0:
        print("".join(contents(log_path).decode(errors="replace")
                      .splitlines(keepends=True)[-40:]), end="")
    check.that(made.returncode == 0, f"packaging/build-debs made the "
               f"packages (its output: {log_path})")
    return out if made.returncode == 0 else None


# What builds, tests and editors leave in a tree, planted in one outside git:
# none of it may enter the source package.
LEFTOVERS = (
    "build/release/CMakeCache.txt",  # a build of a preset
    "dist/SHA256SUMS",  # a release
    "obj-x86_64-linux-gnu/CMakeCache.txt",  # dh's build of the package
    "tests/e2e/__pycache__/run_cases.cpython-311.pyc",  # the tests' Python
    "tests/e2e/run_cases.pyc",
    "calculator/dialogue.o",
    "calculator/dialogue.cpp~",  # editors' backup, swap, autosave, lock
    "calculator/.dialogue.cpp.swp",
    "calculator/#dialogue.cpp#",
    "calculator/.#dialogue.cpp",
    "calculator/dialogue.cpp.orig",  # a merge's
    "calculator/dialogue.cpp.rej",
)


def tar_members(path):
    with tarfile.open(path) as archive:
        return {member.name for member in archive}


def check_source_from_copy(check, args, version, out):
    """The source package made by packaging/build-debs from a tree outside
    git (this tree's source package unpacked, as from a tarball) that holds
    LEFTOVERS is the same bytes as the one made of this tree."""
    copy = os.path.join(args.work, "copy", f"calculator-{version}")
    common.fresh(os.path.dirname(copy))
    subprocess.run(["dpkg-source", "-x",
                    os.path.join(out, f"calculator_{version}.dsc"), copy],
                   check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    for relative in LEFTOVERS:
        path = os.path.join(copy, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write("left behind\n")
    made = os.path.join(args.work, "copy-packages")
    log_path = os.path.join(args.work, "copy-build.log")
    with open(log_path, "wb") as log:
        done = subprocess.run([os.path.join(copy, "packaging", "build-debs"),
                               made], stdout=log, stderr=subprocess.STDOUT)
    name = f"calculator_{version}.tar.xz"
    ours, theirs = os.path.join(out, name), os.path.join(made, name)
    if done.returncode != 0 or not os.path.isfile(theirs):
        check.that(False, f"packaging/build-debs made the source package of "
                   f"a tree outside git (its output: {log_path})")
        return
    entered = sorted(tar_members(theirs) - tar_members(ours))
    lost = sorted(tar_members(ours) - tar_members(theirs))
    check.that(contents(ours) == contents(theirs),
               f"the source package of a tree outside git holding what "
               f"builds, tests and editors leave behind is this tree's, "
               f"byte for byte (entered: {entered}; lost: {lost})")


def check_readme_lookup(check, args, config, program, packages):
    """The README's lookup of a report's addresses in the symbols' package,
    run as it stands with these packages: the amd64 package's, which it
    shows."""
    if config["deb_architecture"] != "amd64":
        print(f"The README's lookup in the symbols' package is of the amd64 "
              f"package; this build makes {config['deb_architecture']}'s.")
        return
    folder = common.fresh(os.path.join(args.work, "readme-lookup"))
    for package in packages:
        os.symlink(package, os.path.join(folder, os.path.basename(package)))
    run_transcript(check, "README.md", readme_lookup("deb"), folder,
                   {"calculator": Program(program, args.emulator).argv})


def unmet_build_dependencies(config):
    """What debian/control asks for the build packaging/build-debs makes of
    this architecture (natively, or cross-built with the profiles cross and
    nocheck) and this machine lacks, as dpkg-checkbuilddeps names it; None
    where nothing is missing."""
    command = ["dpkg-checkbuilddeps"]
    native = subprocess.run(["dpkg", "--print-architecture"],
                            capture_output=True, text=True).stdout.strip()
    if config["deb_architecture"] != native:
        command += ["-a", config["deb_architecture"], "-Pcross,nocheck"]
    checked = subprocess.run(command, cwd=SOURCE, capture_output=True,
                             text=True)
    if checked.returncode == 0:
        return None
    found = re.search(r"Unmet build dependencies: (.*)", checked.stderr)
    return found.group(1).strip() if found else checked.stderr.strip()


def check_deb(check, args, config):
    missing = [tool for tool in ("dpkg-buildpackage", "dh")
               if shutil.which(tool) is None]
    if missing:
        print(f"SKIP: no {' or '.join(missing)} on this machine to make "
              f"the Debian packages with (apt-get install dpkg-dev "
              f"debhelper)")
        return SKIPPED
    out = os.environ.get("CALCULATOR_DEBS_MADE")
    unmet = None if out else unmet_build_dependencies(config)
    if unmet:
        print(f"SKIP: the package build needs what this machine lacks: "
              f"{unmet}")
        return SKIPPED
    if out:
        print(f"The packages were made of this commit before the suite, by "
              f"packaging/build-debs, in {out} (CALCULATOR_DEBS_MADE): "
              f"these are checked.")
    else:
        out = build_debs(check, args, config)
    if out is None:
        return None
    version = config["version"]
    architecture = config["deb_architecture"]
    main = os.path.join(out, f"calculator_{version}_{architecture}.deb")
    debug = os.path.join(out,
                         f"calculator-dbgsym_{version}_{architecture}.deb")
    changes = [os.path.join(out, f"calculator_{version}_{suffix}.changes")
               for suffix in ("source", architecture)]
    expected = [main, debug, os.path.join(out, f"calculator_{version}.dsc"),
                os.path.join(out, f"calculator_{version}.tar.xz")] + changes
    absent = [os.path.basename(path) for path in expected
              if not os.path.isfile(path)]
    check.that(not absent, f"the source package, the packages and their "
               f".changes are made (missing: {absent})")
    if absent:
        return None
    epoch = common.source_date_epoch(config["source"])
    build_paths = [config["source"], config["build"], out]
    check_source_from_copy(check, args, version, out)

    # 1. The program's package: its fields, files and program.
    field = deb_fields(main)
    check.that(field.get("Package") == "calculator", "Package: calculator")
    check.that(field.get("Version") == version,
               f"Version: {version}, the project's")
    check.that(field.get("Architecture") == architecture,
               f"Architecture: {architecture}")
    check.that(not {"Depends", "Pre-Depends"} & set(field),
               "no run-time dependencies")
    check.that(long_description(main) == manual_first_paragraph(),
               "the description is the manual's first paragraph")
    tree = common.fresh(os.path.join(args.work, "tree"))
    subprocess.run(["dpkg-deb", "--extract", main, tree], check=True)
    doc = os.path.join("usr", "share", "doc", "calculator")
    program = os.path.join("usr", "bin", "calculator")
    check_files(check, tree, [
        program, os.path.join(doc, "README.md.gz"),
        os.path.join(doc, "copyright"), os.path.join(doc, "changelog.gz"),
        os.path.join("usr", "share", "man", "man1", "calculator.1.gz"),
        os.path.join("usr", "share", "lintian", "overrides", "calculator")])
    path = os.path.join(tree, program)
    if not os.path.isfile(path):
        return None
    check.that(not has_interpreter(config, path),
               "the program is linked statically: nothing to depend on")
    sections = section_names(config, path)
    check.that(not {".symtab", ".debug_info", ".comment"} & sections,
               f"the program is stripped (sections {sorted(sections)})")
    built = os.path.join(config["build"], "calculator")
    packaged_image = loaded_image(config, path,
                                  os.path.join(args.work, "packaged.bin"))
    check.that(packaged_image == loaded_image(
                   config, built, os.path.join(args.work, "built.bin")),
               f"the packaged program loads the same code and data at the "
               f"same addresses as {built}")
    check_dialogue(check, args, path)
    copyright_text = contents(os.path.join(tree, doc, "copyright")).decode()
    check.that("License: Expat" in copyright_text and
               " FITNESS FOR A PARTICULAR PURPOSE" in copyright_text,
               "the copyright file carries the licence")
    check_reproducible(check, tree, deb_times(main), epoch, build_paths)

    # 2. The symbols' package: the debug file named by the packaged
    # program's build ID names a report's address as the build's own
    # program does: the routine and line, and those it was inlined into.
    field = deb_fields(debug)
    check.that(field.get("Depends") == f"calculator (= {version})",
               "the symbols' package depends on this very program")
    debug_tree = common.fresh(os.path.join(args.work, "debug-tree"))
    subprocess.run(["dpkg-deb", "--extract", debug, debug_tree], check=True)
    identity = field.get("Build-Ids", "")
    debug_file = os.path.join(debug_tree, "usr", "lib", "debug", ".build-id",
                              identity[:2], identity[2:] + ".debug")
    check.that(len(identity) >= 16 and os.path.isfile(debug_file),
               f"the debug file of build ID {identity!r} is in the package")
    address = report_address(args, path)
    if address and os.path.isfile(debug_file):
        named, by_build = (subprocess.run(
            [config["addr2line"], "-f", "-C", "-i", "-e", symbols, address],
            capture_output=True, text=True).stdout.splitlines()
            for symbols in (debug_file, built))
        check.that(named == by_build and
                   named[-2:-1] == ["run_dialogue()"] and
                   "/usr/src/calculator/calculator/dialogue.cpp:"
                   in named[-1],
                   f"the report's address {address} is in run_dialogue in "
                   f"dialogue.cpp, as in the build's program ({named}, "
                   f"{by_build})")
    else:
        check.that(False, f"a report address ({address}) to look up")
    check_reproducible(check, debug_tree, deb_times(debug), epoch,
                       build_paths)
    check_readme_lookup(check, args, config, path, [main, debug])

    # 3. Debian's own checker on the source package and the packages,
    # errors and warnings alike (overrides that carry their reason are not
    # reported).
    if shutil.which("lintian") is None:
        check.leave_out("lintian is not installed: the packages were not "
                        "checked by Debian's own checker")
        return None
    verdict = subprocess.run(["lintian", "--fail-on", "error,warning"] +
                             changes, capture_output=True, text=True)
    print(verdict.stdout, end="")
    check.that(verdict.returncode == 0 and verdict.stdout == "",
               "lintian finds nothing to say")
    return None


def check_zip(check, args, config):
    out = os.path.join(args.work, "packages")
    subprocess.run([sys.executable,
                    os.path.join(SOURCE, "packaging", "make_zip.py"),
                    "--config", args.config, "--out", out], check=True)
    folder = f"calculator-{config['version']}-win32"
    made = sorted(os.listdir(out))
    check.that(made == [folder + ".zip"], f"package files {made}")
    if made != [folder + ".zip"]:
        return
    package = os.path.join(out, folder + ".zip")
    tree = common.fresh(os.path.join(args.work, "tree"))
    with zipfile.ZipFile(package) as archive:
        archive.extractall(tree)
        times = {entry.filename: entry.date_time
                 for entry in archive.infolist()}
    program = os.path.join(folder, "calculator.exe")
    check_files(check, tree, [
        program, os.path.join(folder, "README.txt"),
        os.path.join(folder, "LICENSE.txt"),
        os.path.join(folder, "calculator.txt"),
        os.path.join(folder, "routines.txt")])
    check_documents(check, os.path.join(tree, folder), "README.txt",
                    "LICENSE.txt", windows_readme(config["version"]))
    # A zip entry's time counts seconds in twos.
    date = time.gmtime(common.source_date_epoch(config["source"]))[:6]
    date = date[:5] + (date[5] - date[5] % 2,)
    check_reproducible(check, tree, times, date,
                       [config["source"], config["build"]])
    path = os.path.join(tree, program)
    if not os.path.isfile(path):
        check.that(False, f"{program} is in the package")
        return
    check_windows_program(check, config, contents(path))
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    check_dialogue(check, args, path)
    check_routines(check, args, os.path.join(tree, folder))
    run_transcript(check, "README.md", readme_lookup("zip"),
                   os.path.join(tree, folder),
                   {"wine": shlex.split(args.emulator)})


ROUTINE_LINE = re.compile(r"([0-9A-F]{8}) ([0-9A-F]{8}) (.+)")


def map_lines(lines):
    """The routines of the lines of a map: (first, last, name)."""
    return [(int(m.group(1), 16), int(m.group(2), 16), m.group(3))
            for m in map(ROUTINE_LINE.fullmatch, lines) if m]


def routine_at(routines, address):
    return next((name for first, last, name in routines
                 if first <= int(address, 16) <= last), None)


def names_routine(name, routine):
    return name is not None and check_places.is_routine(name, routine)


def check_routines(check, args, folder):
    """routines.txt, the map of the routines for a user without addr2line:
    plain text with CR LF line ends, its routines in the order of their
    addresses, and in it the report addresses of every stop of e2e_places
    lie in the routine e2e_places finds them in; and the worked example of
    the README beside it."""
    path = os.path.join(folder, "routines.txt")
    text = contents(path) if os.path.isfile(path) else b""
    lines = text.decode(errors="replace").split("\r\n")
    routines = map_lines(lines)
    check.that(text.endswith(b"\r\n") and b"\n" not in
               text.replace(b"\r\n", b"") and len(routines) > 100,
               f"routines.txt lists the routines, with CR LF line ends "
               f"({len(routines)} routines)")
    check.that(all(first <= last < following for (first, last, _), (
        following, _, _) in zip(routines, routines[1:])),
        "routines.txt: the routines in the order of their addresses, "
        "none overlapping another")
    program = os.path.join(folder, "calculator.exe")
    for name, data, _, place in check_places.STOPS:
        _, addresses = report(args, program, data)
        found = [routine_at(routines, address) for address in addresses]
        wanted = [check_places.outer_routine(place),
                  check_places.ENTRY_ROUTINE]
        check.that(len(found) == 3 and
                   names_routine(found[0], wanted[0]) and
                   found[1] == found[0] and
                   names_routine(found[2], wanted[1]),
                   f"routines.txt: the report of {name} lies in {wanted[0]} "
                   f"and returns into {wanted[1]} ({addresses}: {found})")
    # The README's example: the routines its map lines give its report's
    # addresses are those the map gives this program's report's.
    blocks = indented_blocks(WINDOWS_README)
    shown = next((ADDRESS.findall("\n".join(block)) for block in blocks
                  if block[0].startswith("Runtime error ")), [])
    excerpt = map_lines(line for block in blocks for line in block)
    _, ours = report(args, program, b"x\r\n")
    check.that(len(shown) == len(ours) == 3 and [
        routine_at(excerpt, address) for address in shown] == [
        routine_at(routines, address) for address in ours],
        f"README.txt: its report and lines of routines.txt name the "
        f"routines of this program's report ({shown}, {ours})")


def check_windows_program(check, config, data):
    """What Explorer and the loader read of the program: its version
    block, its manifest, and a header time stamp that is fixed."""
    program = pe_resources.PortableExecutable(data)
    check.that(program.time_stamp == 0,
               f"the header's time stamp is 0 ({program.time_stamp})")
    version, strings = pe_resources.version_info(program)
    numbers = tuple(int(n) for n in config["version"].split(".")) + (0,)
    check.that(version == numbers,
               f"file version {version} is the project's {numbers}")
    for name, wanted in [("ProductName", "calculator"),
                         ("ProductVersion", config["version"]),
                         ("FileVersion", config["version"]),
                         ("OriginalFilename", "calculator.exe")]:
        check.that(strings.get(name) == wanted, f"{name}: {wanted}")
    check.that("MIT" in strings.get("LegalCopyright", ""),
               f"LegalCopyright names the licence "
               f"({strings.get('LegalCopyright')!r})")
    check.that(bool(strings.get("FileDescription")), "a file description")
    manifest = program.resource(pe_resources.RT_MANIFEST, 1)
    check.that(manifest is not None, "an application manifest (id 1)")
    if manifest is None:
        return
    assembly = ElementTree.fromstring(manifest)
    levels = [element.get("level") for element in assembly.iter()
              if element.tag.endswith("}requestedExecutionLevel")]
    systems = [element.get("Id") for element in assembly.iter()
               if element.tag.endswith("}supportedOS")]
    check.that(levels == ["asInvoker"], f"runs as invoker ({levels})")
    check.that(len(systems) >= 1, f"names the Windows versions it supports "
               f"({len(systems)})")


def check_manual(check, _args, _config):
    if shutil.which("groff") is None:
        print("SKIP: no groff on this machine to check the manual page with")
        return SKIPPED
    lint = subprocess.run(["groff", "-man", "-ww", "-z", MANUAL],
                          capture_output=True, text=True)
    print(lint.stderr, end="")
    check.that(lint.returncode == 0 and lint.stderr == "",
               "groff -man -ww finds nothing to warn about")
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["install", "deb", "zip", "manual",
                                         "examples"])
    parser.add_argument("--config", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--wine", action="store_true")
    args = parser.parse_args()
    args.work = common.fresh(os.path.abspath(args.work))
    config = common.load_config(args.config)
    check = Check()
    status = {"install": check_install, "deb": check_deb, "zip": check_zip,
              "manual": check_manual, "examples": check_examples,
              }[args.what](check, args, config)
    print(f"{len(check.failures)} failed")
    if check.failures:
        return 1
    if status == SKIPPED or check.left_out:
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
