// The Parametros data set: status message, key or protocol block,
// contingency data, the receipt options, the logo and the credit line.
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_number.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/status_classes.h"
#include "nfe/model/nfe.h"
#include "receipt/datasets/receipt_row.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "receipt/text/fis_nfe_danfe_class.h"

#include <QFile>
#include <QFileInfo>

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPortalNFe = u"www.nfe.fazenda.gov.br/portal"_s;

// Mensagem0 and the default branch of the protocol block both ask this function, so the status
// message and the heading agree on which four codes mean a denial.
bool Denegado(int cStat)
{
    return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303;
}

// The first matching rule wins. The test environment comes before everything else, even a
// cancellation; in production, emission types outside the list give an empty text whatever the
// status. The result has no trailing line break, because CarregaParametros adds it.
QString Mensagem0(const TNFe &nfe, const TFisDFeDANFeReport &owner)
{
    const TIde &ide = nfe.Ide;
    const TProcNFe &proc = nfe.procNFe;
    const bool cancelado = FisNFeCstat::CstatCancelada(proc.cStat);
    if (ide.tpAmb == taHomologacao) {
        // Normal and off-line emission get the same text whether cancelled or not; a cancellation
        // shows in the test environment only with the contingency types below.
        if (ide.tpEmis == teNormal || ide.tpEmis == teOffLine)
            return u"NFe sem Valor Fiscal - HOMOLOGAÇÃO"_s;
        return cancelado ? u"NFe sem Valor Fiscal - HOMOLOGAÇÃO \n\rNFe em Contingência - CANCELADA"_s
                         : u"NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe em Contingência"_s;
    }
    switch (ide.tpEmis) {
    case teNormal:
    case teSCAN:
    case teDPEC:
    case teOffLine:
        // The owner's flag is enough by itself, while the document's own status counts only
        // together with a protocol number. Testing this before the denial lets the flag win over a
        // denied status.
        if (owner.Cancelada || (!proc.nProt.isEmpty() && cancelado))
            return u"NFe Cancelada"_s;
        if (Denegado(proc.cStat))
            return u"NFe denegada pelo Fisco"_s;
        // A protocol from either source, the owner or the document, suppresses this warning.
        if (owner.Protocolo.isEmpty() && proc.nProt.isEmpty())
            return u"NFe sem Autorização de Uso da SEFAZ"_s;
        if (ide.tpImp == tiSimplificado)
            return u"EMISSÃO NORMAL"_s;
        return QString();
    default:
        return QString();
    }
}

// nProt, a blank and the date and time of receipt (left out when zero).
QString TextoProtocolo(const TProcNFe &proc)
{
    // The blank stays even when both halves are empty, so a teOffLine document that was never sent
    // shows a single blank.
    return proc.nProt + u' ' + (proc.dhRecbto.IsZero() ? QString() : FisUtil::FormatDateTimeBr(proc.dhRecbto));
}

} // namespace

// Works without a document too: the options, the logo and the watermark are written in any case,
// and only the middle block needs a key. Later writes to a field replace earlier ones in the same
// row, so the order of the steps matters.
void TFisNFeFRClass::CarregaParametros()
{
    TFisDFeDANFeReport &owner = *FDANFEClassOwner;
    // Null when the owner is a plain report; every use of classe below has to test for that.
    TFisNFeDANFEClass *classe = Classe();
    TLinhaRecibo r(Recria(drParametros));
    // Defaults go in first, and the branches below overwrite them. A field written only inside a
    // branch stays null when that branch is not taken, as QtdeItens does for a document without a
    // key.
    r.Texto(u"poscanhoto"_s, QString())
        .Texto(u"poscanhotolayout"_s, QString())
        .Texto(u"ResumoCanhoto"_s, QString())
        .Texto(u"Contingencia_ID"_s, QString())
        .Texto(u"ConsultaAutenticidade"_s, u"Consulta de autenticidade no portal nacional da NF-e"_s + u'\r' +
                                               kPortalNFe + u" ou no site da Sefaz autorizadora"_s);
    r.Campo(u"ExibeICMSDesoneradoComoDesconto"_s).SetAsBoolean(owner.ExibeICMSDesoneradoComoDesconto);
    if (classe)
        r.Texto(u"poscanhoto"_s, QString::number(int(classe->PosCanhoto)))
            .Texto(u"poscanhotolayout"_s, QString::number(int(classe->PosCanhotoLayout)));

    QString mensagem;
    if (FNFe && !FNFe->infNFe.ID.isEmpty()) {
        const TNFe &nfe = *FNFe;
        const TProcNFe &proc = nfe.procNFe;
        if (classe && classe->ExibeResumoCanhoto)
            r.Texto(u"ResumoCanhoto"_s, !classe->TextoResumoCanhoto.isEmpty()
                                             ? classe->TextoResumoCanhoto
                                             : u"Emissão: "_s + FisUtil::FormatDateBr(nfe.Ide.dEmi) +
                                                   u"  Dest/Reme: "_s + nfe.Dest.xNome + u"  Valor Total: "_s +
                                                   FisUtil::FormatFloatBr(nfe.Total.ICMSTot.vNF));
        mensagem = Mensagem0(nfe, owner);

        // Stores the protocol twice: joined for display in Contingencia_Valor, and split into
        // nProt and dhRecbto for use as separate values.
        const auto protocoloDoDocumento = [&] {
            r.Texto(u"Contingencia_Valor"_s, TextoProtocolo(proc)).Texto(u"nProt"_s, proc.nProt);
            r.Campo(u"dhRecbto"_s).SetAsDateTime(proc.dhRecbto);
        };
        switch (nfe.Ide.tpEmis) {
        case teContingencia:
        case teFSDA: {
            // These types print a key generated from the document in place of a protocol: plain in
            // Contingencia_ID, grouped by FormatarChaveAcesso in Contingencia_Valor. The portal
            // hint set above is blanked, and nProt and dhRecbto stay null even if a protocol
            // exists.
            const QString chave = TFisNFe::GerarChaveContingencia(nfe);
            r.Texto(u"ChaveAcesso_Descricao"_s, u"CHAVE DE ACESSO"_s)
                .Texto(u"Contingencia_ID"_s, chave)
                .Texto(u"Contingencia_Descricao"_s, u"DADOS DA NF-E"_s)
                .Texto(u"Contingencia_Valor"_s, FisDFeUtil::FormatarChaveAcesso(chave))
                .Texto(u"ConsultaAutenticidade"_s, QString());
            break;
        }
        // Here the document's protocol goes before the owner's, the reverse of the default branch.
        // With neither, the value stays null under the DPEC heading.
        case teDPEC:
            if (!proc.nProt.isEmpty())
                r.Texto(u"Contingencia_Descricao"_s, u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s)
                    .Texto(u"Contingencia_Valor"_s, TextoProtocolo(proc));
            else {
                r.Texto(u"Contingencia_Descricao"_s, u"NÚMERO DE REGISTRO DPEC"_s);
                if (!owner.Protocolo.isEmpty())
                    r.Texto(u"Contingencia_Valor"_s, owner.Protocolo);
            }
            break;
        case teOffLine:
            protocoloDoDocumento();
            break;
        default: {
            r.Texto(u"ChaveAcesso_Descricao"_s, u"CHAVE DE ACESSO"_s).Texto(u"Contingencia_ID"_s, QString());
            const int cStat = proc.cStat;
            // The owner's flag or one of three codes selects the cancellation heading. This test
            // is separate from CstatCancelada: status 135 gives the message "NFe Cancelada" but
            // keeps the authorisation heading.
            r.Texto(u"Contingencia_Descricao"_s,
                    owner.Cancelada || cStat == 101 || cStat == 151 || cStat == 155
                        ? u"PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"_s
                    : Denegado(cStat) ? u"PROTOCOLO DE DENEGAÇÃO DE USO"_s
                                      : u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s);
            // Text supplied by the owner takes precedence over the document's protocol and is
            // displayed unchanged.
            if (owner.Protocolo.isEmpty()) {
                if (proc.nProt.isEmpty())
                    r.Texto(u"Contingencia_Valor"_s, u"NFe sem Autorização de Uso da SEFAZ"_s);
                else
                    protocoloDoDocumento();
            } else {
                r.Texto(u"Contingencia_Valor"_s, owner.Protocolo);
                // Splits at the first dash: " 135240000099999 - 16/03/2024 08:00:01" gives nProt
                // "135240000099999" and the date and time after it. Text that cannot be read as a
                // date gives the zero date.
                const qsizetype traco = owner.Protocolo.indexOf(u'-');
                if (traco >= 0) {
                    r.Texto(u"nProt"_s, owner.Protocolo.left(traco).trimmed());
                    r.Campo(u"dhRecbto"_s)
                        .SetAsDateTime(FisUtil::StringToDateTimeDef(owner.Protocolo.mid(traco + 1).trimmed(),
                                                                    TDateTime(), u"dd/mm/yyyy"_s));
                } else {
                    r.Texto(u"nProt"_s, owner.Protocolo.trimmed());
                    // Without a dash the date is written as zero, not left null.
                    r.Campo(u"dhRecbto"_s).SetAsDateTime(TDateTime());
                }
            }
            break;
        }
        }
        r.Inteiro(u"QtdeItens"_s, nfe.Det.Count());
    }

    // The separator follows any message, even when no watermark comes after it, so "NFe Cancelada"
    // is stored with a trailing line break.
    if (!mensagem.isEmpty())
        mensagem += u"\n\r"_s;
    // Other kinds of owner have no watermark text. It is added outside the key block, so it also
    // appears when there is no document.
    if (const auto *fr = dynamic_cast<const TFisNFeDANFEFR *>(&owner))
        mensagem += fr->MarcaDaguaMSG;
    r.Texto(u"Mensagem0"_s, mensagem);

    const TCasasDecimais &casas = owner.CasasDecimais();
    r.Texto(u"LogoExpandido"_s, owner.ExpandeLogoMarca ? u"1"_s : u"0"_s)
        .Texto(u"Sistema"_s, owner.Sistema.isEmpty() ? TFisDFeReport::kSistemaPadrao : owner.Sistema)
        .Texto(u"Usuario"_s, owner.Usuario.isEmpty() ? QString() : u" - "_s + owner.Usuario)
        .Texto(u"Fax"_s, owner.Fax.isEmpty() ? QString() : u" - FAX "_s + owner.Fax)
        .Texto(u"Site"_s, owner.Site)
        .Texto(u"Email"_s, owner.Email)
        .Texto(u"Desconto"_s, classe && classe->ImprimeDescPorPercentual ? u"%"_s : u"VALOR"_s)
        .Texto(u"TotalLiquido"_s, owner.ImprimeTotalLiquido ? u"LÍQUIDO"_s : u"TOTAL"_s)
        .Inteiro(u"LinhasPorPagina"_s, 0)
        .Texto(u"ExpandirDadosAdicionaisAuto"_s, classe && classe->ExpandirDadosAdicionaisAuto ? u"S"_s : u"N"_s)
        .Texto(u"sDisplayFormat"_s, u",0.%.*d"_s)
        .Inteiro(u"iFormato"_s, int(casas.Formato))
        .Texto(u"Mask_qCom"_s, casas.MaskqCom)
        .Texto(u"Mask_vUnCom"_s, casas.MaskvUnCom)
        .Inteiro(u"Casas_qCom"_s, casas.qCom())
        .Inteiro(u"Casas_vUnCom"_s, casas.vUnCom());
    if (classe)
        r.Inteiro(u"ImprimeDescAcrescItem"_s, int(classe->ImprimeDescAcrescItem));

    // Logo may be a path or the content itself. Text that names no readable file is stored as its
    // own bytes, so a wrong path yields the path text and no error. An empty Logo leaves both
    // fields null.
    if (!owner.Logo.isEmpty()) {
        r.Texto(u"Imagem"_s, owner.Logo);
        QFile arquivo(owner.Logo);
        QByteArray bytes;
        if (QFileInfo(owner.Logo).isFile() && arquivo.open(QIODevice::ReadOnly))
            bytes = arquivo.readAll();
        else
            bytes = ToCp1252(owner.Logo);
        r.Campo(u"LogoCarregado"_s).SetAsBytes(bytes);
    }
    r.Post();
}
