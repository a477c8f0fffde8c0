// Test support: where a test finds its inputs and keeps its scratch files.
// The paths are read at run time rather than compiled into each test, so that
// a fresh clone in another folder reuses the compiler cache of an earlier
// build: only test_paths.cpp, made by CMake, holds the build's own paths.
//
//   const QString xsd = vnftest::SharedDir() + "/schemas/PL_009_V4/nfe_v4.00.xsd";
//   QDir().mkpath(vnftest::TestTmp());                 // ".../build/src/fiscal/tmp"
//   const std::string ca = vnftest::TestTmpPath() + "/ca.pem";
#pragma once

#include <QString>

#include <string>

namespace vnftest {

// The shared folder the build was configured with (reference data, schemas,
// samples); no '/' at its end.
QString SharedDir();
// The data folder the services table was generated from, and the municipality
// list the code table was generated from.
QString ServicesDataDir();
QString MunicipiosCsv();
// The source tree, and its receipt templates.
QString SourceDir();
QString TemplatesDir();
// The running test program's scratch folder, "tmp" beside the program, or
// "tmp-" and the locale when LC_ALL names one (not made here); the 8-bit form
// for POSIX and C calls.
QString TestTmp();
std::string TestTmpPath();

} // namespace vnftest
