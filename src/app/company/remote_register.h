// Where the remote company register is: section PARAM_MYSQL of the
// settings file, keys HostMySql, PortaMySql (3306 when absent), BancoMySql,
// UsuarioMySql and SenhaMySql
// (stored protected; a plain value of an older file is still read and then
// written back protected).
//
//   TZConnection my;
//   ConfigurarRegistroRemoto(my, SettingsFileName());   // protocol mysql, port 3306
#pragma once

#include <QString>

class TZConnection;

inline const QString kSecaoMySql = QStringLiteral("PARAM_MYSQL");

// Raises Protect::EProtectError naming SenhaMySql when it does not decrypt.
void ConfigurarRegistroRemoto(TZConnection &conexMySql, const QString &settingsFile);
