#include "confined/Lockdown.h"

#include <QFile>

#include <csignal>
#include <linux/close_range.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The address space the process has mapped now, from /proc; 0 when it cannot be read.
std::uint64_t addressSpaceBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
    return 0;
}

struct Limit {
    int resource;
    rlim_t value;
};

std::optional<QString> setLimits(const LockdownLimits& limits)
{
    const std::uint64_t base = addressSpaceBytes();
    if (base == 0)
        return QStringLiteral("cannot read the address space in use");
    const Limit table[] = {
        {RLIMIT_AS, rlim_t(base + limits.memoryBudgetBytes)},
        {RLIMIT_CPU, rlim_t(limits.cpuSeconds)},
        {RLIMIT_NPROC, 0},
        {RLIMIT_FSIZE, 0},
        {RLIMIT_NOFILE, 3},
        {RLIMIT_CORE, 0},
        {RLIMIT_MEMLOCK, 0},
    };
    for (const Limit& limit : table) {
        const rlimit value{limit.value, limit.value};
        if (::setrlimit(limit.resource, &value) != 0)
            return QStringLiteral("cannot set resource limit %1").arg(limit.resource);
    }
    return std::nullopt;
}

// What a running interpreter needs once its script is loaded: its streams, memory, clocks,
// signal handling and the ways to end.
const int allowedCalls[] = {
    SCMP_SYS(read),          SCMP_SYS(write),        SCMP_SYS(readv),         SCMP_SYS(writev),
    SCMP_SYS(recvfrom),      SCMP_SYS(sendto),       SCMP_SYS(close),         SCMP_SYS(lseek),
    SCMP_SYS(brk),           SCMP_SYS(mmap),         SCMP_SYS(munmap),        SCMP_SYS(mremap),
    SCMP_SYS(mprotect),      SCMP_SYS(madvise),      SCMP_SYS(futex),         SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack),  SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_getres),  SCMP_SYS(gettimeofday), SCMP_SYS(time),          SCMP_SYS(getpid),
    SCMP_SYS(gettid),        SCMP_SYS(getuid),       SCMP_SYS(geteuid),       SCMP_SYS(getgid),
    SCMP_SYS(getegid),       SCMP_SYS(getrandom),    SCMP_SYS(sched_yield),   SCMP_SYS(restart_syscall),
    SCMP_SYS(exit),          SCMP_SYS(exit_group),
};

std::optional<QString> installFilter()
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!filter)
        return QStringLiteral("cannot make a system call filter");
    bool ok = true;
    // A call this architecture does not have (time on arm64) has a negative number: nothing
    // to allow.
    for (const int call : allowedCalls)
        ok = ok && (call < 0 || seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0);
    // Signals go to this process only (raise, abort); never to another.
    const auto self = scmp_datum_t(::getpid());
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_EQ, self)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, self)) == 0;
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok ? std::nullopt : std::optional(QStringLiteral("cannot install the system call filter"));
}

} // namespace

std::optional<QString> lockDown(const LockdownLimits& limits)
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return QStringLiteral("cannot tie the runner to its parent");
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return QStringLiteral("cannot give up gaining privileges");
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
        return QStringLiteral("cannot close the inherited descriptors");
    // A write to a file past RLIMIT_FSIZE fails with EFBIG instead of ending the runner (its
    // standard error may be a file).
    std::signal(SIGXFSZ, SIG_IGN);
    if (auto failed = setLimits(limits))
        return failed;
    return installFilter();
}
