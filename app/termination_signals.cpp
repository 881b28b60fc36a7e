#include "app/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// [0] is written by the handler, [1] read by the event loop.
int pipeEnds[2] = {-1, -1};

// A handler may call almost nothing safely (no Qt, no allocation, no database), and it
// interrupts the program anywhere, even in the middle of a save. So it only writes a byte
// into the socket pair; the event loop reads it and ends the program between two pieces of
// work.
void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full buffer already holds a byte the event loop will read: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

void setFlags(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0)
        return;  // the signals keep their default action: the program ends as before
    setFlags(pipeEnds[0]);
    setFlags(pipeEnds[1]);
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    install();
}

void TerminationSignals::install() {
    if (!notifier_)
        return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
}

void TerminationSignals::readPending() {
    char bytes[16];
    while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) {
    }
    if (emitted_)
        return;
    emitted_ = true;
    emit requested();
}
