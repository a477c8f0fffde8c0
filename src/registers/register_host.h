// What the register windows take of the main window: its two shared queries
// on the program's database, its flag of registers imported from the legacy
// management system, the program's settings file (code counters and the
// postal-code lookup), the legacy DBF folder (the product register's NCM
// list), the reading of a supplier's NF-e file (the goods receipt) and the
// stock recomputation of every product (the stock count). The
// program fills it when a register is opened.
//
//   TPrincipalCadastro p{&frm.qryConsultaFB, &frm.qryComandoFB, frm.cadImport, SettingsFileName()};
//   p.adConexao = &dmConexao->adConexao;
//   TfrmCadCliente frm(p, owner);
#pragma once

#include <QString>

#include <functional>

class QTreeWidget;
class TClientDataSet;
class TZQuery;
namespace dbf {
class DbfConnection;
}

struct TPrincipalCadastro {
    TZQuery *qryConsultaFB = nullptr;  // searches; its rows feed the pick list
    TZQuery *qryComandoFB = nullptr;   // inserts and updates
    bool cadImport = false;            // no new customers: they come from the legacy system
    QString arquivoIni;                // the settings file
    dbf::DbfConnection *adConexao = nullptr;   // the legacy folder
    // pLeituraXML: reads an NF-e file into cdsNF_Imp and cdsItensImpXML (the
    // caller empties the items first), shows it in the tree and registers
    // an issuer that is no supplier yet.
    std::function<void(const QString &arquivo, QTreeWidget *arvore)> pLeituraXML = nullptr;
    TClientDataSet *cdsNF_Imp = nullptr;
    TClientDataSet *cdsItensImpXML = nullptr;
    // REPROCESSAMENTO1Click: rebuilds every product's stock from its logs,
    // input blocked and the progress shown; returns at its end.
    std::function<void()> REPROCESSAMENTO1Click = nullptr;
};
