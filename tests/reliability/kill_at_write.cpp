// Preloaded (LD_PRELOAD) into the crash test's child, so that it can die in the middle of
// the database engine's page writes the way a power failure cuts a commit short, or in the
// middle of saving a document: once korvelKillAtWrite(n) has armed it, the n-th write into
// a file from then on is never made and the process is killed (SIGKILL) instead. What was
// written before it is in the file, the rest is not.
#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#include <atomic>

namespace {

std::atomic<long> writesLeft{0};  // 0: not armed

void countWrite() {
    if (writesLeft.load() > 0 && writesLeft.fetch_sub(1) == 1)
        kill(getpid(), SIGKILL);
}

}  // namespace

extern "C" {

void korvelKillAtWrite(long n) {
    writesLeft = n;
}

// The engine writes every page with pwrite64.
ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    countWrite();
    using Real = ssize_t (*)(int, const void*, size_t, off64_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "pwrite64"));
    return real(fd, buf, count, offset);
}

// Documents are written with write; the standard streams do not count.
ssize_t write(int fd, const void* buf, size_t count) {
    if (fd > 2)
        countWrite();
    using Real = ssize_t (*)(int, const void*, size_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "write"));
    return real(fd, buf, count);
}

}  // extern "C"
