/*
 * Registers a factory per tool window under its class name, so that callers can open one by text
 * without including its header.
 */
#include "issuing/tools/nfce_tool_windows.h"

#include "issuing/tools/frm_corrige_nfce.h"
#include "issuing/tools/frm_imp_xml_nfce.h"
#include "issuing/tools/frm_verif_seq.h"
#include "platform/ui/window_registry.h"

void RegistrarFerramentasNFCe(TZConnection &conexao, const QString &pastaPrograma)
{
    const QString pastaXML = pastaPrograma + QStringLiteral("/ARQ. NFCE/nfe");
    // The lambdas run long after this function returns: the folder is therefore captured by copy,
    // while the connection is held by reference.
    RegisterWindow(QStringLiteral("TfrmCorrigeNFCe"),
                   [&conexao, pastaXML](QWidget *owner) { return new TfrmCorrigeNFCe(conexao, pastaXML, owner); });
    RegisterWindow(QStringLiteral("TfrmImpXmlNFCe"),
                   [&conexao](QWidget *owner) { return new TfrmImpXmlNFCe(conexao, owner); });
    RegisterWindow(QStringLiteral("TfrmVerifSeq"),
                   [&conexao](QWidget *owner) { return new TfrmVerifSeq(conexao, owner); });
}
