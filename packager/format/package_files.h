#pragma once

#include "package.h"
#include "package_reader.h"
#include "package_writer.h"
#include "zlib_api.h"

#include <string>
#include <string_view>

namespace packager {

// Package files on disk. Paths are UTF-8. A save writes the whole file or
// leaves the old one as it was.

// A plain ".pkg": the package bytes alone.
PackageWriteResult SavePackageFile(const std::string& path, const Package& package, const ZlibApi& zlib);

// A self-extracting package: the installer's program file, the package and its
// offset; the file is marked executable.
PackageWriteResult SaveSelfExtractingPackage(const std::string& path, const Package& package,
                                             std::string_view installerStub, const ZlibApi& zlib);

PackageReadResult LoadPackageFile(const std::string& path, const ZlibApi& zlib, Package& package);
PackageReadResult LoadSelfExtractingPackage(const std::string& path, const ZlibApi& zlib, Package& package);

} // namespace packager
