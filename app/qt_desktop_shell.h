#pragma once
#include "core/desktop_shell.h"

// The desktop's associated applications, through QDesktopServices.
class QtDesktopShell : public DesktopShell {
  public:
    bool open(const QString& pathOrUrl) override;
};
