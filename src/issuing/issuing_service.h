// TIssuingService: what the program asks of the issuing service: the
// issuer's data loaded at start-up and the NFC-e operations on a stored sale
// (a row of NFCE_CAPA). The issuing window TfrmConfFIS implements it; tests
// put a fake in its place. The main window reaches the one instance through
// the global frmConfFIS, created after the login.
//
//   if (frmConfFIS->fEnviaNFCE(codigo, false, QString(), 0, QString()))
//       chave = frmConfFIS->vChaveEnvidada;
#pragma once

#include "fiscal/core/currency.h"

#include <QString>

// The service's data the roads read: the issuer, the key of the last
// NFC-e and the main window's parameters.
struct TDadosServico {
    // The issuer, written by the company window when it closes.
    QString emitUF, emitCNPJ, emitIE, emitRazao, emitFantasia, emitFone, emitCEP, emitLogradouro,
        emitNumero, emitComp, emitBairro, emitCidade, emitCRT, emitInscMu, emitRamoAtiv, emitEmail,
        emitProdOrigem;

    // The 44-digit access key of the NFC-e that fEnviaNFCE built last.
    QString vChaveEnvidada;

    // The main window's parameter fields that the document builders read,
    // copied in by the main window whenever it loads its parameters.
    struct TParametrosPrincipal {
        QString cfop_Padrao, cstProd_Padrao, aliq_Padrao; // blank: no default
        bool calcPisCofins = false;
        Currency aliqPis, aliqCofins;                     // percent
        bool edIcmsVisible = false;                       // rates typed at the counter
    } Principal;
};

class TIssuingService : public TDadosServico {
public:
    virtual ~TIssuingService() = default;

    // Issues the NFC-e of the NFCE_CAPA row nNota: built from its rows when
    // xml is empty (offline when contigencia), else the signed file xml sent
    // again as number nrNota with key chaveNFe. True when it ends
    // authorised, or built offline from the rows. Reports its own failures.
    virtual bool fEnviaNFCE(int nNota, bool contigencia, const QString &xml, int nrNota,
                            const QString &chaveNFe) = 0;
    // Queries the NFC-e of row nNota at the authority (by vChave when not
    // empty); false when the query fails.
    virtual bool fConsultaNFCE(int nNota, const QString &vChave) = 0;
    // The cancellation event of the authorised NFC-e of row nNota: false
    // without a key or when the justification was abandoned; true once sent.
    virtual bool fCancelaNFCE(int nNota) = 0;
    // Withdraws the sale of row nNota that was never authorised ("EXCLUIDA"):
    // a note the authority holds authorised is recorded so instead (false);
    // a numbered one gets its number voided at the authority, or, when that
    // fails, keeps it, listed for voiding by the sequence check. False when
    // nothing was withdrawn (a note printed in contingency never is). Reports
    // what it did.
    virtual bool fDescartaNFCE(int nNota) = 0;
    // E-mails the document of row nNota to its customer; false without sending
    // when the row has no stored XML or no customer.
    virtual bool fEnviaEmail(int nNota) = 0;
    // Reprints the stored NFC-e (fImprimeDande) or NF-e (fImprimeDandeNFe) of a row.
    virtual bool fImprimeDande(int nNota) = 0;
    virtual bool fImprimeDandeNFe(int nNota) = 0;
    // Shows the settings window modally (the menu item "NOTA FISCAL").
    virtual void ShowModal() = 0;
};

// The one issuing service, or null before the login and after the main window closes.
extern TIssuingService *frmConfFIS;
