// The demo installation: in an empty program folder, the settings file
// vnFiscor.ini, the embedded database BD/NFCE.FDB at the last schema step with
// the parameter row, the initial user ADMIN (a random password), a demo
// company, products and a customer, a small legacy DBF folder, and the
// receipt templates of a given folder copied into "ARQ. NFCE/IMPRESSAO".
//
//   QString senha = CriarInstalacaoDemo("/home/ana/.local/share/vnFiscor");
//   // prints nothing; the caller shows the ADMIN password
#pragma once

#include <QString>

// Makes it and returns the ADMIN password; raises std::runtime_error (or the
// database's error) with what failed. iteracoes: of the password form;
// modelos: the folder of the shipped templates (none copied when empty).
QString CriarInstalacaoDemo(const QString &pasta, int iteracoes = 600000, const QString &modelos = QString());
