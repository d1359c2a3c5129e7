#!/usr/bin/env python3
"""The program as a user installs it: through cmake --install, the Debian
package and the Windows .zip, each made from the build under test into a
fresh folder, its files listed and its program run through the worked
dialogue (7, 2, "/" gives " 3.500").

Usage: check_package.py install|deb|zip --build DIR --work DIR
           --version VERSION [--emulator CMD [--wine]] [--windows]

install: cmake --install into a prefix; bin/calculator and
    share/doc/calculator/README.md on Linux, calculator.exe and README.md
    side by side with --windows.
deb: the package of the build's CPack configuration: its control fields,
    its files, and a program that needs nothing installed beside it.
zip: the Windows package: calculator.exe and README.md in one folder.

Exits 77 (skipped, with the reason printed) where a tool it needs is
missing.
"""
import argparse
import os
import shutil
import stat
import struct
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from run_cases import (DIALOGUE, WORKED_INPUT, Program,  # noqa: E402
                       run_with_files)

SKIPPED = 77
README = os.path.join(os.path.dirname(__file__), "..", "..", "README.md")


class Check:
    def __init__(self):
        self.failures = []

    def that(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)


def files_under(folder):
    """Every file below `folder`, as paths relative to it."""
    found = set()
    for root, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def contents(path):
    with open(path, "rb") as f:
        return f.read()


def check_files(check, folder, program, readme):
    listed = files_under(folder)
    check.that(listed == {program, readme},
               f"files {sorted(listed)} are {program} and {readme}")
    path = os.path.join(folder, readme)
    check.that(os.path.isfile(path) and contents(path) == contents(README),
               f"{readme} is the README")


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


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def cpack(args, generator):
    """Makes the build's package with `generator` in the work folder; the
    path of the one package file, or None."""
    subprocess.run(["cpack", "-G", generator, "--config",
                    os.path.join(args.build, "CPackConfig.cmake"),
                    "-B", args.work], check=True)
    suffix = {"DEB": ".deb", "ZIP": ".zip"}[generator]
    made = [name for name in os.listdir(args.work) if name.endswith(suffix)]
    return os.path.join(args.work, made[0]) if len(made) == 1 else None


def has_interpreter(path):
    """True when the ELF program at `path` names a program interpreter (the
    dynamic loader), that is, needs shared libraries at run time."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 2:  # 64-bit ELF only
        return True
    phoff, = struct.unpack_from("<Q", data, 0x20)
    phentsize, phnum = struct.unpack_from("<HH", data, 0x36)
    program_interpreter = 3
    return any(struct.unpack_from("<I", data, phoff + i * phentsize)[0]
               == program_interpreter for i in range(phnum))


# Debian's names of the processors an ELF header's machine field names.
DEBIAN_ARCHITECTURES = {3: "i386", 62: "amd64", 183: "arm64"}


def debian_architecture(path):
    """Debian's name for the processor the ELF program at `path` is built
    for; a cross build's package is for the target, not for this machine."""
    with open(path, "rb") as f:
        header = f.read(20)
    machine, = struct.unpack_from("<H", header, 18)
    return DEBIAN_ARCHITECTURES.get(machine, f"machine {machine}")


def check_install(check, args):
    prefix = fresh(os.path.join(args.work, "prefix"))
    subprocess.run(["cmake", "--install", args.build, "--prefix", prefix],
                   check=True)
    if args.windows:
        program, readme = "calculator.exe", "README.md"
    else:
        program = os.path.join("bin", "calculator")
        readme = os.path.join("share", "doc", "calculator", "README.md")
    check_files(check, prefix, program, readme)
    check_dialogue(check, args, os.path.join(prefix, program))


def check_deb(check, args):
    if shutil.which("dpkg-deb") is None or shutil.which("dpkg") is None:
        print("SKIP: no dpkg-deb and dpkg on this machine to read a "
              "Debian package with")
        return SKIPPED
    package = cpack(args, "DEB")
    check.that(package is not None, "cpack made one .deb")
    if package is None:
        return None
    architecture = debian_architecture(os.path.join(args.build, "calculator"))
    check.that(os.path.basename(package) ==
               f"calculator_{args.version}_{architecture}.deb",
               f"package file {os.path.basename(package)}")
    fields = subprocess.run(["dpkg-deb", "--field", package],
                            capture_output=True, text=True,
                            check=True).stdout
    print(fields, end="")
    field = dict(line.split(": ", 1) for line in fields.splitlines()
                 if ": " in line and not line.startswith(" "))
    check.that(field.get("Package") == "calculator", "Package: calculator")
    check.that(field.get("Version") == args.version,
               f"Version: {args.version}, the project's")
    check.that(field.get("Architecture") == architecture,
               f"Architecture: {architecture}")
    check.that(bool(field.get("Description")), "a short description")
    check.that(not {"Depends", "Pre-Depends"} & set(field),
               "no run-time dependencies")
    tree = fresh(os.path.join(args.work, "tree"))
    subprocess.run(["dpkg-deb", "--extract", package, tree], check=True)
    program = os.path.join("usr", "bin", "calculator")
    check_files(check, tree, program,
                os.path.join("usr", "share", "doc", "calculator",
                             "README.md"))
    path = os.path.join(tree, program)
    check.that(os.path.isfile(path) and not has_interpreter(path),
               "the program is linked statically: nothing to depend on")
    check_dialogue(check, args, path)
    return None


def check_zip(check, args):
    package = cpack(args, "ZIP")
    check.that(package is not None, "cpack made one .zip")
    if package is None:
        return
    folder = f"calculator-{args.version}-win32"
    check.that(os.path.basename(package) == folder + ".zip",
               f"package file {os.path.basename(package)}")
    tree = fresh(os.path.join(args.work, "tree"))
    with zipfile.ZipFile(package) as archive:
        archive.extractall(tree)
    program = os.path.join(folder, "calculator.exe")
    check_files(check, tree, program, os.path.join(folder, "README.md"))
    path = os.path.join(tree, program)
    if os.path.isfile(path):
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    check_dialogue(check, args, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["install", "deb", "zip"])
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--windows", action="store_true",
                        help="the build is for Windows")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.work = fresh(os.path.abspath(args.work))
    check = Check()
    status = {"install": check_install, "deb": check_deb,
              "zip": check_zip}[args.what](check, args)
    if status == SKIPPED:
        return SKIPPED
    print(f"{len(check.failures)} failed")
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
