// The NFC-e import's in-memory tables and the values it takes of a document
// read from a file: cdsItens (one row per item, every column text cut to its
// length) and cdsPag (one row per payment), numbers in the workstation's
// general form.
//
//   TClientDataSet cdsItens, cdsPag;
//   CriaTabelasImportacao(cdsItens, cdsPag);
//   const TNotaLida nota = LeNotaImportada(nfe, cdsItens, cdsPag);
//   nota.vNF;                                  // 165439
//   cdsItens.FieldByName("CST").AsString();    // "60"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QString>

class TClientDataSet;
class TNFe;

// The window's fields of the document being imported.
struct TNotaLida {
    QString vChave;        // the protocol's chNFe, else the infNFe Id without "NFe"
    TDateTime vRecibo;     // dhRecbto
    QString vProto;        // nProt
    int vStatus = 0;       // cStat; 0 without protocol
    int vModelo = 0, vSerie = 0, vNF = 0;
    TDateTime vDtEmis;     // dhEmi
    TDateTime vHrSaiEnt;   // zero when the document has none
    QString vCNPJDest;
    int vCodMunDest = 0;
    Currency vTotBc, vTotIcms, vTotProd, vTotDesc, vTotPis, vTotCofins, vTotNF;
};

// Closes and creates both tables empty, with their columns.
void CriaTabelasImportacao(TClientDataSet &cdsItens, TClientDataSet &cdsPag);
// The document's fields; its items and payments appended to the tables.
TNotaLida LeNotaImportada(const TNFe &nfe, TClientDataSet &cdsItens, TClientDataSet &cdsPag);
