/*
 * Creates the folder with any missing parents, then limits access to the owner; returns false if
 * either step fails.
 */
#include "data/config/private_folder.h"

#include <QDir>
#include <QFile>

bool makePrivateFolder(const QString& path) {
    return QDir().mkpath(path) &&
           QFile::setPermissions(
               path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
