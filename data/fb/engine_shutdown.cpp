#include "data/fb/engine_shutdown.h"

#include <ibase.h>
#include "data/fb/fb_api.h"

namespace fb {

namespace {
// Long enough for a service that is writing its last pages; a process that still cannot
// stop its engine then leaves as it would have without this.
const unsigned kShutdownTimeoutMs = 30000;
}  // namespace

void shutdownEngine() {
    using namespace Firebird;
    IProvider* prov = detail::master()->getDispatcher();
    struct Release {
        IProvider* p;
        ~Release() { p->release(); }
    } guard{prov};
    try {
        detail::call([&](ThrowStatusWrapper* s) {
            prov->shutdown(s, kShutdownTimeoutMs, fb_shutrsn_app_stopped);
        });
    } catch (const DbError&) {
        // The process is leaving and has nobody left to tell: an engine that did not stop
        // in time is what every exit was before.
    }
}

}  // namespace fb
