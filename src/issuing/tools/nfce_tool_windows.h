// The NFC-e tool windows offered through the window registry: the manual
// correction "TfrmCorrigeNFCe", the sequence check "TfrmVerifSeq" and the
// XML import "TfrmImpXmlNFCe", on the program's Firebird connection.
//
//   RegistrarFerramentasNFCe(dm.conexFDB, ProgramFolder());
//   ShowRegisteredWindow("TfrmVerifSeq", frmParametros);
#pragma once

#include <QString>

class TZConnection;

// The connection must outlive the registrations.
void RegistrarFerramentasNFCe(TZConnection &conexao, const QString &pastaPrograma);
