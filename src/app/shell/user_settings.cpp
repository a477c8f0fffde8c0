/*
 * Carries the user-control settings between an ini object and TUserSettings, and re-protects a
 * stored password in place. Reader and writer share the key names below, and kSenha also goes into
 * the Protect calls on both sides. GravarUserSettings leaves UpdateFile to its caller;
 * ProtegerSenhaAdmin opens the file itself and calls it.
 */
#include "app/shell/user_settings.h"

#include "fiscal/core/ini_file.h"
#include "platform/protect/protected_value.h"

#include <QFile>

namespace {

const QString kEmail = QStringLiteral("EmailAdmin");
const QString kSenha = QStringLiteral("SenhaAdmin");
const QString kIteracoes = QStringLiteral("IteracoesSenha");
const QString kFormaAntiga = QStringLiteral("SenhaFormaAntiga");
const QString kSuporte = QStringLiteral("LoginSuporte");

} // namespace

TUserSettings LerUserSettings(const TMemIniFile &ini)
{
    TUserSettings s;
    TUserControlSettings &c = s.controle;
    c.InitialEmail = ini.ReadString(kSecaoUsuarios, kEmail, QString());
    c.InitialPassword = Protect::UnprotectValue(ini.ReadString(kSecaoUsuarios, kSenha, QString()), kSenha);
    // The struct's own value is the fallback, so a missing key keeps its default.
    c.Iterations = ini.ReadInteger(kSecaoUsuarios, kIteracoes, c.Iterations);
    c.KeepLegacyForm = ini.ReadBool(kSecaoUsuarios, kFormaAntiga, false);
    // Normalised on reading only: " varnel " becomes "VARNEL", while the writer stores the text as
    // it stands.
    s.loginSuporte = ini.ReadString(kSecaoUsuarios, kSuporte, s.loginSuporte).trimmed().toUpper();
    return s;
}

void GravarUserSettings(TMemIniFile &ini, const TUserSettings &s)
{
    const TUserControlSettings &c = s.controle;
    ini.WriteString(kSecaoUsuarios, kEmail, c.InitialEmail);
    // An empty password stays an empty entry instead of a protected form of nothing.
    ini.WriteString(kSecaoUsuarios, kSenha, c.InitialPassword.isEmpty() ? QString() : Protect::ProtectValue(c.InitialPassword, kSenha));
    ini.WriteInteger(kSecaoUsuarios, kIteracoes, c.Iterations);
    ini.WriteBool(kSecaoUsuarios, kFormaAntiga, c.KeepLegacyForm);
    ini.WriteString(kSecaoUsuarios, kSuporte, s.loginSuporte);
}

bool ProtegerSenhaAdmin(const QString &fileName)
{
    TMemIniFile ini(fileName);
    const QString stored = ini.ReadString(kSecaoUsuarios, kSenha, QString());
    if (!Protect::NeedsProtecting(stored, kSenha))
        return false;
    // Unprotected first, so an older protected form is not wrapped a second time.
    ini.WriteString(kSecaoUsuarios, kSenha, Protect::ProtectValue(Protect::UnprotectValue(stored, kSenha), kSenha));
    ini.UpdateFile();
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}
