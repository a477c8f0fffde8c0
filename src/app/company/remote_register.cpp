/*
 * Fills the connection passed in from the settings file and never opens it; a password still
 * stored plain is written back protected in the same call.
 */
#include "app/company/remote_register.h"

#include "fiscal/core/ini_file.h"
#include "platform/db/z_connection.h"
#include "platform/protect/protected_value.h"

void ConfigurarRegistroRemoto(TZConnection &conexMySql, const QString &settingsFile)
{
    TMemIniFile ini(settingsFile);
    const QString chaveSenha = QStringLiteral("SenhaMySql");
    const QString guardada = ini.ReadString(kSecaoMySql, chaveSenha, QString());
    conexMySql.Protocol = QStringLiteral("mysql");
    conexMySql.HostName = ini.ReadString(kSecaoMySql, QStringLiteral("HostMySql"), QString());
    conexMySql.Port = ini.ReadInteger(kSecaoMySql, QStringLiteral("PortaMySql"), 3306);
    conexMySql.Database = ini.ReadString(kSecaoMySql, QStringLiteral("BancoMySql"), QString());
    conexMySql.User = ini.ReadString(kSecaoMySql, QStringLiteral("UsuarioMySql"), QString());
    // The key name is passed along with the stored text, so the same name must serve for reading,
    // testing and protecting.
    conexMySql.Password = Protect::UnprotectValue(guardada, chaveSenha);
    // The test looks at the text as stored, not at the password just read from it, so a file that
    // needs no change is not rewritten.
    if (Protect::NeedsProtecting(guardada, chaveSenha)) {
        ini.WriteString(kSecaoMySql, chaveSenha, Protect::ProtectValue(conexMySql.Password, chaveSenha));
        ini.SetOwnerOnly(true);
        ini.UpdateFile();
    }
}
