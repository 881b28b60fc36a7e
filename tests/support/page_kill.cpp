/*
 * Lets a child test process arm the preloaded kill library: the parent starts the child with
 * killAtWriteEnvironment, and the child then finds the arming function by name.
 */
#include "tests/support/page_kill.h"

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>

QProcessEnvironment killAtWriteEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KORVEL_KILL_AT_WRITE));
    return env;
}

void killAtWrite(int pageKind, long nth) {
    using Arm = void (*)(int, long);
    // The search covers every object loaded into the process, so a null result means the library
    // was not preloaded.
    const auto arm = reinterpret_cast<Arm>(dlsym(RTLD_DEFAULT, "korvelKillAtWrite"));
    if (!arm) {
        std::fprintf(stderr, "kill_at_write is not preloaded\n");
        std::exit(4);
    }
    arm(pageKind, nth);
}
