// The closing groups of a document: intermediary, additional information,
// export, purchase, sugar cane, the NFC-e supplement and the technical
// responsible.
//
//   TobsContCollectionItem *o = nfe.InfAdic.obsCont.New();
//   o->xCampo = "Pedido";
//   o->xTexto = "123";
//   nfe.infNFeSupl.qrCode = url;
#pragma once

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

// Intermediary or marketplace (infIntermed).
struct TinfIntermed {
    QString CNPJ;
    QString idCadIntTran;
};

struct TobsContCollectionItem {
    QString xCampo;
    QString xTexto;
};
class TobsContCollection : public TFisObjectList<TobsContCollectionItem> {};

struct TobsFiscoCollectionItem {
    QString xCampo;
    QString xTexto;
};
class TobsFiscoCollection : public TFisObjectList<TobsFiscoCollectionItem> {};

// A referenced process (procRef).
struct TprocRefCollectionItem {
    QString nProc;
    pcnConversao::TpcnIndicadorProcesso indProc = pcnConversao::ipSEFAZ;
};
class TprocRefCollection : public TFisObjectList<TprocRefCollectionItem> {};

// Additional information (infAdic).
struct TInfAdic {
    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

struct TExporta {
    QString UFembarq;
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;
};

struct TCompra {
    QString xNEmp;
    QString xPed;
    QString xCont;
};

// Daily cane supply (forDia).
struct TForDiaCollectionItem {
    int dia = 0;
    Currency qtde;
};
class TForDiaCollection : public TFisObjectList<TForDiaCollectionItem> {};

// A deduction (deduc).
struct TDeducCollectionItem {
    QString xDed;
    Currency vDed;
};
class TDeducCollection : public TFisObjectList<TDeducCollectionItem> {};

// Sugar cane (cana); the three monthly totals are doubles.
struct TCana {
    QString safra;
    QString ref;
    TForDiaCollection fordia;
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
};

// NFC-e supplement (infNFeSupl), filled when an NFC-e is signed.
struct TinfNFeSupl {
    QString qrCode;
    QString urlChave;
};

// Technical responsible (infRespTec).
struct TinfRespTec {
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    int idCSRT = 0;
    QString hashCSRT;
};
