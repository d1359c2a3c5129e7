"""What the Windows package maker and the package tests share: the build's
description, the date every packaged file carries, a staged install, and
files made equal in time and permissions, so that the same commit gives the
same package bytes from any folder at any time."""
import email.utils
import json
import os
import shutil
import subprocess


def load_config(path):
    """The build's description that CMake writes (packaging.json)."""
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def changelog_date(source):
    """The date of the Debian changelog's first entry, in seconds since the
    epoch: the trailer line ' -- Name <address>  Date'."""
    with open(os.path.join(source, "debian", "changelog"),
              encoding="utf-8") as f:
        for line in f:
            if line.startswith(" -- "):
                return int(email.utils.parsedate_to_datetime(
                    line.split(">", 1)[1].strip()).timestamp())
    raise SystemExit("debian/changelog has no trailer line")


def source_date_epoch(source):
    """The time every packaged file carries: SOURCE_DATE_EPOCH when it is
    set, else the date of the changelog's first entry, as dpkg sets it for
    the Debian packages."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    return changelog_date(source)


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def install(build, destination, prefix):
    """cmake --install of the build, staged under `destination` with the
    files' paths as they will be at `prefix` on the user's machine."""
    environment = dict(os.environ, DESTDIR=destination)
    subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                   check=True, env=environment, stdout=subprocess.DEVNULL)


def paths_under(folder):
    """Every file, link and folder below `folder`, relative to it, sorted."""
    found = []
    for root, folders, names in os.walk(folder):
        for name in folders + names:
            found.append(os.path.relpath(os.path.join(root, name), folder))
    return sorted(found)


def normalise(folder, epoch):
    """Folders and the files their owner may run 0755, other files 0644,
    whatever the umask was; every time set to `epoch`."""
    for relative in paths_under(folder) + ["."]:
        path = os.path.join(folder, relative)
        if not os.path.islink(path):
            executable = os.stat(path).st_mode & 0o100
            os.chmod(path, 0o755 if executable else 0o644)
        os.utime(path, (epoch, epoch), follow_symlinks=False)
