#pragma once
#include <QProcessEnvironment>

// Power failures aimed at the database engine's page writes. A child process started with
// killAtWriteEnvironment() has the kill_at_write library preloaded; once it calls
// killAtWrite(kind, n), the n-th write from then on of a page of that kind is never made:
// the process is killed (SIGKILL) instead, with everything written before it in the file.

// Kinds of the engine's pages (a page's first byte), and any write into a file.
constexpr int kHeaderPage = 1, kInventoryPage = 3, kPointerPage = 4, kDataPage = 5,
              kIndexRootPage = 6, kIndexPage = 7, kAnyWrite = -1;

QProcessEnvironment killAtWriteEnvironment();

// In the child: arms the kill. Ends the process with code 4 when the library is not
// preloaded, so that a test cannot pass without any kill.
void killAtWrite(int pageKind, long nth);
