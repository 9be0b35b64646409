#pragma once
// The program's resource folders (models and coefficient caches) under a scratch folder, so that
// a test or benchmark never reads or writes the installed ones.

#include "shell/applicationsettings.h"

#include <QtCore/QDir>

namespace vornaTest {

// Points the resource path, the 2D utilities and the four coefficient caches of settings at
// folders under root (the folders are not made).
inline void placeResourceFolders(ApplicationSettings& settings, const QDir& root) {
  settings.resourcePath = root.filePath(QStringLiteral("vorna2dUtil")) + QLatin1Char('/');
  settings.util2dFolder = settings.resourcePath;
  settings.legCoeffFolder = root.filePath(QStringLiteral("vorna3dLegCoeff"));
  settings.invCoeffFolder = root.filePath(QStringLiteral("vorna3dInvCoeff"));
  settings.vCoeffFolder = root.filePath(QStringLiteral("vorna3dVCoeff"));
  settings.coeff40Folder = root.filePath(QStringLiteral("vorna3dCoeff40"));
}

} // namespace vornaTest
