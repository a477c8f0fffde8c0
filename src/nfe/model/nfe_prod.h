// The product of an item (`TProd`) with its detail lists and groups: NVE
// codes, import declarations and their additions, exports, batches, new
// vehicle, medicines, weapons and fuel.
//
//   TProd &p = nfe.Det.New()->Prod;
//   p.vUnCom = 1.2345678901;                      // unit values are doubles
//   p.qCom = Currency::FromDouble(2);              // quantities are Currency
//   p.DI.New()->adi.New()->nAdicao = 1;
#pragma once

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_product_detail.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

struct TNVECollectionItem {
    QString NVE;
};
class TNVECollection : public TFisObjectList<TNVECollectionItem> {};

// An addition of an import declaration (adi).
struct TAdiCollectionItem {
    int nAdicao = 0;
    int nSeqAdi = 0;
    QString cFabricante;
    Currency vDescDI;
    QString nDraw;
};
class TAdiCollection : public TFisObjectList<TAdiCollectionItem> {};

// An import declaration (DI).
struct TDICollectionItem {
    QString nDi;
    TDateTime dDi;
    QString xLocDesemb;
    QString UFDesemb;
    TDateTime dDesemb;
    pcnConversao::TpcnTipoViaTransp tpViaTransp = pcnConversao::tvMaritima;
    Currency vAFRMM;
    pcnConversao::TpcnTipoIntermedio tpIntermedio = pcnConversao::tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    TAdiCollection adi;
};
class TDICollection : public TFisObjectList<TDICollectionItem> {};

// An export detail (detExport).
struct TdetExportCollectionItem {
    QString nDraw;
    QString nRE;
    QString chNFe;
    Currency qExport;
};
class TdetExportCollection : public TFisObjectList<TdetExportCollectionItem> {};

// A batch (rastro).
struct TRastroCollectionItem {
    QString nLote;
    Currency qLote;
    TDateTime dFab;
    TDateTime dVal;
    QString cAgreg;
};
class TRastroCollection : public TFisObjectList<TRastroCollectionItem> {};

// A medicine (med).
struct TmedCollectionItem {
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    Currency qLote;
    TDateTime dFab;
    TDateTime dVal;
    Currency vPMC;
};
class TmedCollection : public TFisObjectList<TmedCollectionItem> {};

// A weapon (arma).
struct TarmaCollectionItem {
    pcnConversao::TpcnTipoArma tpArma = pcnConversao::taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;
};
class TarmaCollection : public TFisObjectList<TarmaCollectionItem> {};

// A new vehicle (veicProd); the weights are texts here.
struct TveicProd {
    pcnConversao::TpcnTipoOperacao tpOP = pcnConversao::toVendaConcessionaria;
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin;
    QString pesoL;
    QString pesoB;
    QString nSerie;
    QString tpComb;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    pcnConversao::TpcnCondicaoVeiculo condVeic = pcnConversao::cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
};

// Fuel groups (comb).
struct TCIDE {
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

struct TICMSComb {
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

struct TICMSInter {
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

struct TICMSCons {
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    QString UFcons;
};

struct Tencerrante {
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;
};

struct TComb {
    int cProdANP = 0;
    Currency pMixGN;
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    QString UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

// The product of an item (prod).
struct TProd {
    QString cProd;
    int nItem = 0;       // written as the nItem attribute of det
    QString cEAN;
    QString xProd;
    QString NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;        // stored as given
    QString uCom;
    Currency qCom;
    double vUnCom = 0;   // unit values keep every decimal
    Currency vProd;
    QString cEANTrib;
    QString uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    pcnConversao::TpcnIndicadorTotal IndTot = pcnConversao::itSomaTotalNFe;
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    pcnConversao::TpcnIndEscala indEscala = pcnConversao::ieNenhum;
    QString CNPJFab;
    QString cBenef;
};
