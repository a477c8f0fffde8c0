// What the register windows take of the main window: its two shared queries
// on the program's database, its flag of registers imported from the legacy
// management system, and the program's settings file (code counters and the
// postal-code lookup). The program fills it when a register is opened.
//
//   TPrincipalCadastro p{&frm.qryConsultaFB, &frm.qryComandoFB, frm.cadImport, SettingsFileName()};
//   TfrmCadCliente frm(p, owner);
#pragma once

#include <QString>

class TZQuery;

struct TPrincipalCadastro {
    TZQuery *qryConsultaFB = nullptr;  // searches; its rows feed the pick list
    TZQuery *qryComandoFB = nullptr;   // inserts and updates
    bool cadImport = false;            // no new customers: they come from the legacy system
    QString arquivoIni;                // the settings file
};
