#!/usr/bin/env python3
"""Nominex against the bare C loop and the renamers people use instead: one fixture, one run.

Every timed run gets a fresh folder of N files named like IMG_000123.jpg (some .JPG, some .png) on a
tmpfs, runs one program on it as a whole process (start, listing, naming, renames), then checks the
folder holds exactly N files, each named as the job says. The table gives the median, min and max
wall-clock time of each program, its ratio to the C loop of the same job and size, and its peak
resident memory. The work folder is removed at the end, also when interrupted.
"""

import argparse
import datetime
import os
import platform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass, field

RENAMER_PACKAGE = "renamer@5.0.3"
TIME = "/usr/bin/time"
RESULTS_BEGIN = "<!-- peers-results:begin -->"
RESULTS_END = "<!-- peers-results:end -->"


@dataclass(frozen=True)
class Job:
    """One renaming, spelled in each program's own language."""

    name: str
    expected: object  # old name -> new name
    nominex: tuple
    perl: str
    mmv: tuple
    js: tuple


# mmv has shell wildcards, not regular expressions: its pattern job is the equivalent on this fixture
# (an "n" after "IMG_", which is where the first digit run starts).
JOBS = {
    "prefix": Job(
        "prefix",
        lambda old: "new_" + old,
        ("--prefix", "new_"),
        "s/^/new_/",
        ("*", "new_#1"),
        ("/^/", "new_"),
    ),
    "pattern": Job(
        "pattern",
        lambda old: re.sub(r"(\d+)", r"n\1", old, count=1),
        ("--find", r"(\d+)", "--replace", "n$1", "--regex"),
        r"s/(\d+)/n$1/",
        ("IMG_*", "IMG_n#1"),
        (r"/(\d+)/", "n$1"),
    ),
}


@dataclass(frozen=True)
class Program:
    """A row of the table: how to run it on a folder, and whether it renames."""

    label: str
    needs: str  # the key in the located programs
    command: object  # (paths, job, folder) -> (argv, cwd)
    renames: bool = True


def perl_rename(paths, job, folder):
    # Names on standard input, as File::Rename reads them when given none; -d renames the last part only.
    script = 'find "$1" -mindepth 1 -maxdepth 1 -print0 | "$2" -0 -d "$3"'
    return ["sh", "-c", script, "sh", folder, paths["file-rename"], job.perl], None


PROGRAMS = [
    Program("C loop (renameat2)", "c_loop", lambda p, j, f: ([p["c_loop"], "rename", j.name, f], None)),
    Program("C loop, list and name only", "c_loop",
            lambda p, j, f: ([p["c_loop"], "name", j.name, f], None), renames=False),
    Program("nominex-cli --apply", "nominex-cli",
            lambda p, j, f: ([p["nominex-cli"], "-q", *j.nominex, "--apply", f], None)),
    Program("nominex-cli (preview)", "nominex-cli",
            lambda p, j, f: ([p["nominex-cli"], "-q", *j.nominex, f], None), renames=False),
    Program("perl rename (File::Rename)", "file-rename", perl_rename),
    Program("mmv", "mmv", lambda p, j, f: ([p["mmv"], *j.mmv], f)),
    Program("renamer (npm)", "renamer",
            lambda p, j, f: ([p["renamer"], "-s", "--find", j.js[0], "--replace", j.js[1], f + "/*"], None)),
]


@dataclass
class Outcome:
    """What the runs of one program on one job and size gave."""

    seconds: list = field(default_factory=list)
    peak_kib: list = field(default_factory=list)
    cpu_seconds: list = field(default_factory=list)
    note: str = ""
    stopped: bool = False  # a run took longer than the time limit and was ended


# ---------------------------------------------------------------------------------------------
# Fixture


def fixture_names(count):
    """IMG_000001.jpg ... with every tenth name ending in .JPG and every tenth in .png."""
    extensions = ("jpg", "jpg", "jpg", "JPG", "jpg", "jpg", "jpg", "png", "jpg", "jpg")
    return [f"IMG_{i:06d}.{extensions[i % 10]}" for i in range(1, count + 1)]


def make_fixture(folder, names):
    os.mkdir(folder)
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        for name in names:
            os.close(os.open(name, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644, dir_fd=fd))
    finally:
        os.close(fd)


def remove_fixture(folder):
    # Twice as fast as shutil.rmtree, which checks every entry for a folder first.
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        for name in os.listdir(fd):
            try:
                os.unlink(name, dir_fd=fd)
            except IsADirectoryError:  # something a failed run left behind
                shutil.rmtree(os.path.join(folder, name))
    finally:
        os.close(fd)
    os.rmdir(folder)


def check_fixture(folder, expected):
    """None when the folder holds exactly the expected names, else what is wrong."""
    found = os.listdir(folder)
    if len(found) != len(expected):
        return f"{len(found)} files, expected {len(expected)}"
    wrong = sorted(set(found) - expected)
    return f"unexpected names such as {wrong[:3]}" if wrong else None


# ---------------------------------------------------------------------------------------------
# Running


def run_timed(argv, cwd, env, timeout, work):
    """Runs argv to its end; gives (seconds, exit status, (peak RSS in KiB, CPU seconds), last error line)."""
    # GNU time forks the program from its own small process and reports the program's peak and CPU
    # time (with its children's). Our own wait4 would not do: a child forked from this Python process starts
    # with Python's resident size as its peak, which would floor every figure at ours.
    peak_file = os.path.join(work, "peak")
    start = time.perf_counter()
    process = subprocess.Popen([TIME, "-f", "%M %U %S", "-o", peak_file, *argv], cwd=cwd, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, start_new_session=True)
    timer = threading.Timer(timeout, lambda: os.killpg(process.pid, signal.SIGKILL))
    timer.start()
    try:
        # Reading standard error to its end first keeps a chatty program from blocking on a full pipe.
        errors = process.stderr.read().decode(errors="replace").strip().splitlines()
        process.wait()
    finally:
        timer.cancel()
        # Interrupted while the program runs: it goes too, before its folder is removed.
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    seconds = time.perf_counter() - start
    process.stderr.close()
    usage = (0, 0.0)
    if process.returncode >= 0:
        with open(peak_file) as lines:
            peak, user, system = lines.read().split()[-3:]
            usage = (int(peak), float(user) + float(system))
    return seconds, process.returncode, usage, (errors[-1] if errors else "")


class RunFailed(Exception):
    """A run that did not end well: its exit status, a kill, or a wrong folder afterwards."""


class RunStopped(RunFailed):
    """A run that took longer than the time limit: a figure of at least that, not a fault."""


def run_once(program, paths, job, names, work, env, timeout):
    """One fresh fixture, one timed run, one check; gives (seconds, (peak KiB, CPU s)) or raises RunFailed."""
    folder = tempfile.mkdtemp(dir=work, prefix="fixture-")
    os.rmdir(folder)
    make_fixture(folder, names)
    try:
        argv, cwd = program.command(paths, job, folder)
        seconds, status, usage, last_error = run_timed(argv, cwd, env, timeout, work)
        if status < 0 and seconds >= timeout:
            raise RunStopped(f"stopped after {timeout:.0f} s")
        if status != 0:
            raise RunFailed(f"exit {status}: {last_error}")
        expected = {job.expected(n) for n in names} if program.renames else set(names)
        wrong = check_fixture(folder, expected)
        if wrong:
            raise RunFailed(f"wrong result: {wrong}")
        return seconds, usage
    finally:
        remove_fixture(folder)


# ---------------------------------------------------------------------------------------------
# Finding and installing the programs


def locate_programs(build):
    """The programs the build made (bench/peers/programs.txt) and the peers, installing missing peers."""
    paths = {}
    listing = os.path.join(build, "bench", "peers", "programs.txt")
    if os.path.exists(listing):
        with open(listing) as lines:
            paths.update(line.strip().split("=", 1) for line in lines if "=" in line)
    install_debian_peers()
    for tool in ("file-rename", "mmv"):
        if shutil.which(tool):
            paths[tool] = shutil.which(tool)
    renamer = install_renamer(os.path.join(build, "bench", "peers", "npm"))
    if renamer:
        paths["renamer"] = renamer
    return paths


def apt_install(packages):
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print(f"bench-peers: installing {' '.join(packages)} with apt-get", file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], env=env, check=False)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", *packages],
                   env=env, stdout=subprocess.DEVNULL, check=False)


def install_debian_peers():
    # Debian's package "rename" is Perl's File::Rename, installed as file-rename; GNU time measures.
    missing = [package for tool, package in (("file-rename", "rename"), ("mmv", "mmv"), (TIME, "time"))
               if not shutil.which(tool)]
    if missing:
        apt_install(missing)


def install_renamer(prefix):
    """The npm package renamer, kept in the build folder; None when it cannot be had."""
    renamer = os.path.join(prefix, "node_modules", ".bin", "renamer")
    if os.path.exists(renamer):
        return renamer
    if not shutil.which("npm"):
        apt_install(["npm"])
    if shutil.which("npm"):
        print(f"bench-peers: installing {RENAMER_PACKAGE} into {prefix}", file=sys.stderr)
        subprocess.run(["npm", "install", "--prefix", prefix, "--no-audit", "--no-fund",
                        "--loglevel=error", RENAMER_PACKAGE], stdout=subprocess.DEVNULL, check=False)
    return renamer if os.path.exists(renamer) else None


# ---------------------------------------------------------------------------------------------
# Measuring


def measure(args, paths, work, env):
    """Runs every program on every job and size; gives {(job, size, label): Outcome}.

    Every block (a job at a size) gets its first round before any block gets a second, and a later
    round starts only when its first round's length still fits in the time budget: on a slow or busy
    machine the blocks end with fewer runs each, never with none.
    """
    available = [p for p in PROGRAMS if p.needs in paths]
    outcomes = {(job, size, p.label): Outcome(note="" if p in available else "not available")
                for size in args.sizes for job in args.jobs for p in PROGRAMS}
    names = {size: fixture_names(size) for size in args.sizes}
    next_round = {}  # the expected length of a block's later rounds
    start = time.monotonic()
    for round_index in range(max(args.runs.values())):
        for size in args.sizes:
            for job in (JOBS[j] for j in args.jobs):
                used = time.monotonic() - start
                if round_index >= args.runs[size] or (
                        round_index > 0 and used + next_round[(job.name, size)] > args.budget):
                    continue
                length = run_round(args, round_index, available, outcomes, paths, job, names[size], work, env)
                next_round.setdefault((job.name, size), length)
    return outcomes


def run_round(args, round_index, programs, outcomes, paths, job, names, work, env):
    """One run of each program still running; gives the seconds spent on those that run again."""
    # The order rotates from round to round, so slow drift of the machine spreads over all
    # programs instead of landing on one.
    shift = round_index % len(programs)
    repeating = 0.0
    for program in programs[shift:] + programs[:shift]:
        outcome = outcomes[(job.name, len(names), program.label)]
        if not runs_again(args, outcome):
            continue
        began = time.monotonic()
        try:
            seconds, (peak, cpu) = run_once(program, paths, job, names, work, env, args.timeout)
            outcome.seconds.append(seconds)
            outcome.peak_kib.append(peak)
            outcome.cpu_seconds.append(cpu)
        except RunFailed as failure:
            outcome.note = str(failure)
            outcome.stopped = isinstance(failure, RunStopped)
        if runs_again(args, outcome):
            repeating += time.monotonic() - began
        print(f"  {job.name:7} {len(names):>7} {program.label:28} "
              f"{outcome.note or f'{outcome.seconds[-1]:.3f} s'}", file=sys.stderr)
    return repeating


def runs_again(args, outcome):
    return not outcome.note and not (outcome.seconds and max(outcome.seconds) > args.long)


# ---------------------------------------------------------------------------------------------
# Reporting


def median(values):
    return statistics.median(values) if values else None


def results_table(args, outcomes):
    lines = ["| job | files | program | median s | min s | max s | x C loop | CPU s | peak MiB | runs |",
             "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|"]
    for size in args.sizes:
        for job in args.jobs:
            base = median(outcomes[(job, size, PROGRAMS[0].label)].seconds)
            for program in PROGRAMS:
                lines.append(table_row(job, size, program.label, outcomes[(job, size, program.label)], base,
                                       args.timeout))
    return lines


def table_row(job, size, label, outcome, base, timeout):
    if outcome.stopped:
        ratio = f"> {timeout / base:.0f}" if base else "-"
        return f"| {job} | {size:,} | {label} ({outcome.note}) | > {timeout:.0f} | | | {ratio} | | | 0 |"
    if not outcome.seconds:
        return f"| {job} | {size:,} | {label} | {outcome.note} | | | | | | 0 |"
    middle = median(outcome.seconds)
    ratio = f"{middle / base:.2f}" if base else "-"
    note = f" ({outcome.note})" if outcome.note else ""
    return (f"| {job} | {size:,} | {label}{note} | {middle:.3f} | {min(outcome.seconds):.3f} | "
            f"{max(outcome.seconds):.3f} | {ratio} | {median(outcome.cpu_seconds):.2f} | "
            f"{median(outcome.peak_kib) / 1024:.1f} | "
            f"{len(outcome.seconds)} |")


def target_lines(args, outcomes):
    """Where Nominex stands against its targets, on the largest size measured."""
    size = max(args.sizes)

    def figure(job, label, pick=lambda o: median(o.seconds)):
        outcome = outcomes.get((job, size, label))
        return pick(outcome) if outcome and outcome.seconds else None

    def verdict(value, limit, text):
        if value is None:
            return f"- {text}: not measured"
        return f"- {text}: {value:.2f} (target at most {limit:g}) - {'met' if value <= limit else 'NOT met'}"

    c_loop, _, cli, preview, perl, mmv = (p.label for p in PROGRAMS[:6])
    peak = lambda o: median(o.peak_kib)  # noqa: E731
    ratio = lambda a, b: a / b if a is not None and b else None  # noqa: E731
    # (job, ours, theirs, measure, limit, what): one row per target.
    targets = [("prefix", cli, mmv, figure, 1.0, "nominex-cli --apply / mmv"),
               ("prefix", cli, c_loop, figure, 1.3, "nominex-cli --apply / C loop (aim)"),
               ("pattern", cli, perl, figure, 1.0, "nominex-cli --apply / perl rename"),
               ("prefix", preview, c_loop, figure, 0.5, "nominex-cli preview / C loop (renameat2)"),
               ("pattern", preview, c_loop, figure, 0.5, "nominex-cli preview / C loop (renameat2)")]
    lines = []
    for job, ours, theirs, measure, limit, what in targets:
        if job in args.jobs:
            lines.append(verdict(ratio(measure(job, ours), measure(job, theirs)), limit,
                                 f"{job} job, {size:,} files, {what}"))
    for job in args.jobs:
        lines.append(verdict(ratio(figure(job, cli, peak), figure(job, perl, peak)), 1.5,
                             f"peak memory, {job} job, {size:,} files, nominex-cli --apply / perl rename"))
    return lines


def machine_lines(paths):
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.processor())
    memory_kib = next(int(line.split()[1]) for line in open("/proc/meminfo") if line.startswith("MemTotal"))
    versions = [f"File::Rename {tool_version(['perl', '-MFile::Rename', '-e', 'print $File::Rename::VERSION'])}",
                f"mmv {tool_version(['dpkg-query', '-W', '-f=${Version}', 'mmv'])}",
                f"{RENAMER_PACKAGE} on node {tool_version(['node', '--version'])}"]
    return [f"- Machine: {cpu}, {os.cpu_count()} cores, {memory_kib / 1048576:.0f} GiB, "
            f"Linux {platform.release()}",
            f"- Peers: {', '.join(versions)}",
            f"- Date: {datetime.datetime.now().astimezone():%Y-%m-%d %H:%M %z}"]


def tool_version(argv):
    try:
        return subprocess.run(argv, capture_output=True, text=True, check=False).stdout.strip() or "?"
    except OSError:
        return "?"


def filesystem_of(path):
    """The type of the file system path lies on, from the longest mount point above it."""
    path = os.path.realpath(path)
    with open("/proc/mounts") as mounts:
        entries = [line.split()[1:3] for line in mounts]
    above = [(point, kind) for point, kind in entries
             if path == point or path.startswith(point.rstrip("/") + "/")]
    return max(above, key=lambda entry: len(entry[0]))[1] if above else "?"


def report(args, paths, outcomes, load_before):
    where = f"{filesystem_of(args.root)} ({args.root})"
    lines = [f"Wall-clock seconds per whole run on {where}: median, min and max of the runs counted, "
             f"fresh fixture each run; ratio to the C loop (renameat2) of the same job and size. "
             f"CPU s is the median user + system time, which other load on the machine moves less.",
             "", *machine_lines(paths),
             f"- Load average (1 min) before and after: {load_before:.2f}, {os.getloadavg()[0]:.2f}",
             "", *results_table(args, outcomes), "",
             "Targets:", "", *target_lines(args, outcomes)]
    return "\n".join(lines) + "\n"


def update_document(path, text):
    with open(path) as source:
        document = source.read()
    begin, end = document.index(RESULTS_BEGIN), document.index(RESULTS_END)
    with open(path, "w") as target:
        target.write(document[:begin + len(RESULTS_BEGIN)] + "\n" + text + document[end:])


# ---------------------------------------------------------------------------------------------


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the CMake build folder (default: build)")
    parser.add_argument("--root", default="/dev/shm", help="where fixtures are made: a tmpfs keeps disk "
                                                            "noise out (default: /dev/shm)")
    parser.add_argument("--sizes", default="10000,100000", type=lambda s: [int(n) for n in s.split(",")],
                        help="numbers of files, comma-separated (default: 10000,100000)")
    parser.add_argument("--jobs", default="prefix,pattern", type=lambda s: s.split(","),
                        help="jobs to time, comma-separated (default: prefix,pattern)")
    parser.add_argument("--runs", default="5", type=lambda s: [int(n) for n in s.split(",")],
                        help="at most this many timed runs of each program, one number for every "
                             "size or one for each in turn (default: 5)")
    parser.add_argument("--budget", default=300.0, type=float,
                        help="seconds after which no further rounds start; every job and size gets "
                             "its first round regardless (default: 300)")
    parser.add_argument("--long", default=10.0, type=float,
                        help="a program whose run took longer than this many seconds runs no more "
                             "at that size (default: 10)")
    parser.add_argument("--timeout", default=10.0, type=float,
                        help="a run is ended after this many seconds and shown as taking at least "
                             "that (default: 10)")
    parser.add_argument("--update", metavar="FILE", help="also write the results into FILE between "
                                                          "its peers-results markers")
    args = parser.parse_args()
    args.runs = dict(zip(args.sizes, args.runs + args.runs[-1:] * len(args.sizes)))
    unknown = set(args.jobs) - JOBS.keys()
    if unknown:
        parser.error(f"unknown job {', '.join(sorted(unknown))}")
    return args


def main():
    args = parse_arguments()
    # A terminal's hang-up or kill ends the run through the same clean-up as an error.
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda received, _frame: sys.exit(128 + received))
    paths = locate_programs(args.build)
    load_before = os.getloadavg()[0]
    work = os.path.abspath(tempfile.mkdtemp(dir=args.root, prefix="nominex-peers-"))
    try:
        # Journals, settings and caches of the programs land in the work folder and go with it.
        home = os.path.join(work, "home")
        os.mkdir(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
                   XDG_DATA_HOME=f"{home}/.local/share", XDG_STATE_HOME=f"{home}/.local/state",
                   XDG_CACHE_HOME=f"{home}/.cache", npm_config_cache=f"{home}/.npm")
        outcomes = measure(args, paths, work, env)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    text = report(args, paths, outcomes, load_before)
    print(text)
    if args.update:
        update_document(args.update, text)
    # A peer that fails is its own business and shows in the table; ours and the C loop must not.
    ours = {p.label for p in PROGRAMS if p.needs in ("c_loop", "nominex-cli")}
    failed = [label for (_, _, label), outcome in outcomes.items()
              if label in ours and outcome.note and not outcome.stopped and outcome.note != "not available"]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
