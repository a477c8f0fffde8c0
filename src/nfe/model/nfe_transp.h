// Transport (`Transp`): freight mode, carrier, retained ICMS, vehicle,
// trailers and volumes with their seals.
//
//   nfe.Transp.modFrete = pcnConversao::mfSemFrete;          // NFC-e
//   TVolCollectionItem *vol = nfe.Transp.Vol.New();
//   vol->Lacres.New()->nLacre = "A1";
#pragma once

#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

// Carrier (transporta).
struct TTransporta {
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;
};

// ICMS retained on transport (retTransp).
struct TretTransp {
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    int cMunFG = 0;
};

// Vehicle (veicTransp); trailers have the same fields.
struct TveicTransp {
    QString placa;
    QString UF;
    QString RNTC;
};

struct TreboqueCollectionItem {
    QString placa;
    QString UF;
    QString RNTC;
};
class TreboqueCollection : public TFisObjectList<TreboqueCollectionItem> {};

struct TLacresCollectionItem {
    QString nLacre;
};
class TLacresCollection : public TFisObjectList<TLacresCollectionItem> {};

// A volume (vol) with its own seals.
struct TVolCollectionItem {
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;
};
class TVolCollection : public TFisObjectList<TVolCollectionItem> {};

struct TTransp {
    pcnConversao::TpcnModalidadeFrete modFrete = pcnConversao::mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    QString vagao;
    QString balsa;
};
