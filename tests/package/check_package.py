#!/usr/bin/env python3
"""The program as a user installs it: through cmake --install, the Debian
packages of this tree and the Windows .zip, each made into a fresh folder,
its files listed and its program run through the worked dialogue (7, 2,
"/" gives " 3.500").

Usage: check_package.py install|deb|zip|manual --config BUILD/packaging.json
           --work DIR [--emulator CMD [--wine]]

install: cmake --install into a prefix: the program, the README, the
    licence and the manual (as text on Windows).
deb: the source package and the build's architecture's packages, made by
    Debian's tools (packaging/build-debs, without the suite): control
    fields, files, a stripped static program with the code of the build
    under test, the copyright file, the symbols' package that names a
    report's address as the build's own program does, and lintian's verdict
    on all of them.
zip: the Windows package: its files, and the program's version block,
    manifest and header time stamp.
manual: the manual page, which groff renders without a warning.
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
import shutil
import stat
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


def report_address(args, path):
    """The address of the report of an invalid first number, as
    0x<8 digits>, or None."""
    program = Program(path, args.emulator, args.wine)
    _, out = run_with_files(program, b"x\r\n")
    found = re.search(rb"Runtime error 106 at \$([0-9A-F]{8})\r\n", out)
    return "0x" + found.group(1).decode() if found else None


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


def check_install(check, args, config):
    prefix = common.fresh(os.path.join(args.work, "prefix"))
    subprocess.run(["cmake", "--install", config["build"], "--prefix",
                    prefix], check=True)
    if config["system"] == "Windows":
        program, readme, license_text, manual = \
            "calculator.exe", "README.txt", "LICENSE.txt", "calculator.txt"
        readme_text = windows_readme(config["version"])
    else:
        doc = os.path.join("share", "doc", "calculator")
        program = os.path.join("bin", "calculator")
        readme = os.path.join(doc, "README.md")
        license_text = os.path.join(doc, "LICENSE")
        manual = os.path.join("share", "man", "man1", "calculator.1")
        readme_text = contents(os.path.join(SOURCE, "README.md"))
    check_files(check, prefix, [program, readme, license_text, manual])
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
        print(f"The packages were made before the suite by "
              f"packaging/build-debs, in {out}: Debian's compilers run some "
              f"40 times slower in the x86 test machine, where this suite "
              f"runs (cmake/x86-machine/run-tests).")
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
        os.path.join(folder, "calculator.txt")])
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
