// Preloaded (LD_PRELOAD) into a test's child process, so that it can die in the middle of
// the database engine's page writes the way a power failure cuts a commit short, or in the
// middle of saving a document. Once korvelKillAtWrite(kind, n) has armed it, the n-th
// write from then on of a page of that kind (the page's first byte: 1 header, 3
// transaction inventory, 5 data, 7 index), or of anything into a file for kind -1, is never
// made: the process is killed (SIGKILL) instead. What was written before it is in the file,
// the rest is not.
#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#include <atomic>

namespace {

std::atomic<int> armedKind{0};
std::atomic<long> writesLeft{0};  // 0: not armed

void countWrite(int kind) {
    if (writesLeft.load() > 0 && (armedKind == -1 || armedKind == kind) &&
        writesLeft.fetch_sub(1) == 1)
        kill(getpid(), SIGKILL);
}

}  // namespace

extern "C" {

void korvelKillAtWrite(int kind, long n) {
    armedKind = kind;
    writesLeft = n;
}

// The engine writes every page with pwrite64.
ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    countWrite(count > 0 ? *static_cast<const unsigned char*>(buf) : 0);
    using Real = ssize_t (*)(int, const void*, size_t, off64_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "pwrite64"));
    return real(fd, buf, count, offset);
}

// Documents are written with write; the standard streams do not count.
ssize_t write(int fd, const void* buf, size_t count) {
    if (fd > 2)
        countWrite(-2);
    using Real = ssize_t (*)(int, const void*, size_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "write"));
    return real(fd, buf, count);
}

}  // extern "C"
