#pragma once
#include <QString>

// The desktop's "open" verb: a document in its associated application, a web address in
// the browser. False when nothing could open it.
class DesktopShell {
  public:
    virtual ~DesktopShell() = default;
    virtual bool open(const QString& pathOrUrl) = 0;
};
