// The user-control settings of the settings file, section CONTROLE_USUARIO:
// the initial user's e-mail (EmailAdmin) and password (SenhaAdmin, stored
// protected; a plain value is read too), the iterations of the password form
// (IteracoesSenha, 600000), whether passwords keep the older form for older
// workstations (SenhaFormaAntiga, 0) and the support login (LoginSuporte,
// "VARNEL").
//
//   TUserSettings s = LerUserSettings(TMemIniFile(SettingsFileName()));
//   s.controle.Iterations;    // 600000 unless set
#pragma once

#include "platform/usercontrol/user_control.h"

class TMemIniFile;

struct TUserSettings {
    TUserControlSettings controle;
    QString loginSuporte = QStringLiteral("VARNEL");
};

inline const QString kSecaoUsuarios = QStringLiteral("CONTROLE_USUARIO");

// Raises Protect::EProtectError naming SenhaAdmin when the stored password
// does not decrypt.
TUserSettings LerUserSettings(const TMemIniFile &ini);
// Writes them, the password protected.
void GravarUserSettings(TMemIniFile &ini, const TUserSettings &settings);
// Stores a password found in the plain or an older protected form again
// protected (the file written, owner-only); false when there was nothing to do.
bool ProtegerSenhaAdmin(const QString &fileName);
