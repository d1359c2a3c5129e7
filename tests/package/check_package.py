#!/usr/bin/env python3
"""The program as a user installs it: through cmake --install, the Debian
packages and the Windows .zip, each made from the build under test into a
fresh folder, its files listed and its program run through the worked
dialogue (7, 2, "/" gives " 3.500").

Usage: check_package.py install|deb|zip|manual --config BUILD/packaging.json
           --work DIR [--emulator CMD [--wine]]

install: cmake --install into a prefix: the program, the README, the
    licence and the manual (as text on Windows).
deb: the two Debian packages: control fields, files, a stripped static
    program, the copyright file, the symbols' package that names a report's
    address, and lintian's verdict.
zip: the Windows package: its files, and the program's version block,
    manifest and header time stamp.
manual: the manual page, which groff renders without a warning.
The packages are checked for the same bytes in every build: every file's
time is the commit's date (the changelog's where git is missing, which the
check's line says), and no file holds the source folder's path.

Exits 77 (skipped, with the reason printed) where a tool it needs is
missing; what else it could check, it checks first.
"""
import argparse
import gzip
import io
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tarfile
import time
import xml.etree.ElementTree as ElementTree
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "packaging"))
from run_cases import (DIALOGUE, WORKED_INPUT, Program,  # noqa: E402
                       run_with_files)
import common  # noqa: E402
import pe_resources  # noqa: E402

SKIPPED = 77
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
MANUAL = os.path.join(SOURCE, "doc", "calculator.1")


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


def check_documents(check, folder, readme, license_text):
    """The README as it is, and the licence (LF or CR LF line ends)."""
    path = os.path.join(folder, readme)
    check.that(os.path.isfile(path) and
               contents(path) == contents(os.path.join(SOURCE, "README.md")),
               f"{readme} is the README")
    path = os.path.join(folder, license_text)
    check.that(os.path.isfile(path) and
               contents(path).replace(b"\r\n", b"\n") ==
               contents(os.path.join(SOURCE, "LICENSE")),
               f"{license_text} is the licence")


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


def report_address(args, path):
    """The address of the report of an invalid first number, as
    0x<8 digits>, or None."""
    program = Program(path, args.emulator, args.wine)
    _, out = run_with_files(program, b"x\r\n")
    found = re.search(rb"Runtime error 106 at \$([0-9A-F]{8})\r\n", out)
    return "0x" + found.group(1).decode() if found else None


def date_in_words(source):
    """Whose date common.source_date_epoch gives the packages: without git,
    or outside a git checkout, the changelog's, not the commit's."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return "SOURCE_DATE_EPOCH"
    if shutil.which("git") is None:
        return "the changelog's date (git is not installed)"
    found = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                           capture_output=True, text=True)
    if found.returncode != 0 or not found.stdout.strip():
        return "the changelog's date (the source is not a git checkout)"
    return "the commit's date"


def check_reproducible(check, tree, times, date, build_paths):
    """Every time in the package is the packages' `date` (the commit's, see
    date_in_words), and no file (nor a compressed file's contents) holds the
    path of the source (the first of `build_paths`) or the build folder."""
    other = sorted(name for name, stamp in times.items() if stamp != date)
    check.that(not other, f"every file's time is "
               f"{date_in_words(build_paths[0])} {date} (others: {other})")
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


def check_install(check, args, config):
    prefix = common.fresh(os.path.join(args.work, "prefix"))
    subprocess.run(["cmake", "--install", config["build"], "--prefix",
                    prefix], check=True)
    if config["system"] == "Windows":
        program, readme, license_text, manual = \
            "calculator.exe", "README.md", "LICENSE.txt", "calculator.txt"
    else:
        doc = os.path.join("share", "doc", "calculator")
        program = os.path.join("bin", "calculator")
        readme = os.path.join(doc, "README.md")
        license_text = os.path.join(doc, "LICENSE")
        manual = os.path.join("share", "man", "man1", "calculator.1")
    check_files(check, prefix, [program, readme, license_text, manual])
    check_documents(check, prefix, readme, license_text)
    manual_text = contents(os.path.join(prefix, manual)) \
        if os.path.isfile(os.path.join(prefix, manual)) else b""
    check.that(b"EXIT STATUS" in manual_text, f"{manual} is the manual")
    check_dialogue(check, args, os.path.join(prefix, program))


def has_interpreter(path):
    """True when the ELF program at `path` names a program interpreter (the
    dynamic loader), that is, needs shared libraries at run time."""
    data = contents(path)
    if data[:4] != b"\x7fELF" or data[4] != 2:  # 64-bit ELF only
        return True
    phoff, = struct.unpack_from("<Q", data, 0x20)
    phentsize, phnum = struct.unpack_from("<HH", data, 0x36)
    program_interpreter = 3
    return any(struct.unpack_from("<I", data, phoff + i * phentsize)[0]
               == program_interpreter for i in range(phnum))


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


def check_deb(check, args, config):
    if shutil.which("dpkg-deb") is None:
        print("SKIP: no dpkg-deb on this machine to make and read a Debian "
              "package with")
        return SKIPPED
    out = os.path.join(args.work, "packages")
    subprocess.run([sys.executable,
                    os.path.join(SOURCE, "packaging", "make_deb.py"),
                    "--config", args.config, "--out", out], check=True)
    version = config["version"]
    architecture = config["deb_architecture"]
    main_name = f"calculator_{version}_{architecture}.deb"
    debug_name = f"calculator-dbgsym_{version}_{architecture}.deb"
    made = sorted(os.listdir(out))
    check.that(made == sorted([main_name, debug_name]),
               f"packages {made}")
    if made != sorted([main_name, debug_name]):
        return None
    main, debug = os.path.join(out, main_name), os.path.join(out, debug_name)
    epoch = common.source_date_epoch(config["source"])
    build_paths = [config["source"], config["build"]]

    # 1. The program's package: its fields, files and program.
    field = deb_fields(main)
    check.that(field.get("Package") == "calculator", "Package: calculator")
    check.that(field.get("Version") == version,
               f"Version: {version}, the project's")
    check.that(field.get("Architecture") == architecture,
               f"Architecture: {architecture}")
    check.that(not {"Depends", "Pre-Depends"} & set(field),
               "no run-time dependencies")
    tree = common.fresh(os.path.join(args.work, "tree"))
    subprocess.run(["dpkg-deb", "--extract", main, tree], check=True)
    doc = os.path.join("usr", "share", "doc", "calculator")
    program = os.path.join("usr", "bin", "calculator")
    check_files(check, tree, [
        program, os.path.join(doc, "README.md"),
        os.path.join(doc, "copyright"), os.path.join(doc, "changelog.gz"),
        os.path.join("usr", "share", "man", "man1", "calculator.1.gz"),
        os.path.join("usr", "share", "lintian", "overrides", "calculator")])
    path = os.path.join(tree, program)
    check.that(os.path.isfile(path) and not has_interpreter(path),
               "the program is linked statically: nothing to depend on")
    sections = section_names(config, path) if os.path.isfile(path) else set()
    check.that(not {".symtab", ".debug_info", ".comment"} & sections,
               f"the program is stripped (sections {sorted(sections)})")
    check_dialogue(check, args, path)
    copyright_path = os.path.join(tree, doc, "copyright")
    copyright_text = contents(copyright_path).decode() \
        if os.path.isfile(copyright_path) else ""
    check.that("License: Expat" in copyright_text and
               " FITNESS FOR A PARTICULAR PURPOSE" in copyright_text,
               "the copyright file carries the licence")
    check_reproducible(check, tree, deb_times(main), epoch, build_paths)

    # 2. The symbols' package: the debug file named by the packaged
    # program's build ID names the routine of a report's address.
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
    address = report_address(args, path) if os.path.isfile(path) else None
    if address and os.path.isfile(debug_file):
        # The address's routine and line, and those it was inlined into
        # (on ARM the arithmetic's delivery point is inlined there).
        named = subprocess.run([config["addr2line"], "-f", "-C", "-i", "-e",
                                debug_file, address], capture_output=True,
                               text=True).stdout.splitlines()
        check.that(named[-2:-1] == ["run_dialogue()"] and
                   "/usr/src/calculator/calculator/dialogue.cpp:"
                   in named[-1],
                   f"the report's address {address} is in run_dialogue in "
                   f"dialogue.cpp ({named})")
    else:
        check.that(False, f"a report address ({address}) to look up")
    check_reproducible(check, debug_tree, deb_times(debug), epoch,
                       build_paths)

    # 3. Debian's own checker, errors and warnings alike (overrides that
    # carry their reason are not reported).
    if shutil.which("lintian") is None:
        check.leave_out("lintian is not installed: the packages were not "
                        "checked by Debian's own checker")
        return None
    verdict = subprocess.run(["lintian", "--fail-on", "error,warning",
                              main, debug], capture_output=True, text=True)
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
        program, os.path.join(folder, "README.md"),
        os.path.join(folder, "LICENSE.txt"),
        os.path.join(folder, "calculator.txt")])
    check_documents(check, os.path.join(tree, folder), "README.md",
                    "LICENSE.txt")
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
    parser.add_argument("what", choices=["install", "deb", "zip", "manual"])
    parser.add_argument("--config", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--wine", action="store_true")
    args = parser.parse_args()
    args.work = common.fresh(os.path.abspath(args.work))
    config = common.load_config(args.config)
    check = Check()
    status = {"install": check_install, "deb": check_deb, "zip": check_zip,
              "manual": check_manual}[args.what](check, args, config)
    print(f"{len(check.failures)} failed")
    if check.failures:
        return 1
    if status == SKIPPED or check.left_out:
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
