/*
 * Ties a receipt component to an NF-e component and turns parts of a document into printable text.
 * SetFisNFe updates both sides of the link, and Notification drops the pointer when the NF-e
 * component goes away. GetSeparadorPathPDF reads the linked component's settings and first
 * document to build a folder. The print operations raise an error through NaoImplementado, except
 * ImprimirDANFECancelado, which wraps the virtual ImprimirDANFE. The text routines leave the
 * document unchanged and depend on the receipt's option fields, so options must be set before the
 * call.
 */
#include "receipt/base/fis_dfe_danfe_report.h"

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/validation/tax_id_format.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"

using namespace pcnConversao;

namespace {

// Every entry as xCampo + ": " + xTexto, separated by ";", ended by "; ".
template <class List>
QString CamposObservacao(const List &lista)
{
    // Without this an empty list would come out as a lone "; ".
    if (lista.Count() == 0)
        return QString();
    QString texto;
    for (int i = 0; i < lista.Count(); ++i) {
        if (i > 0)
            texto += u';';
        texto += lista.Items(i)->xCampo + QStringLiteral(": ") + lista.Items(i)->xTexto;
    }
    return texto + QStringLiteral("; ");
}

} // namespace

TFisDFeDANFeReport::TFisDFeDANFeReport(TComponent *AOwner) : TFisDFeReport(AOwner) {}

TFisDFeDANFeReport::~TFisDFeDANFeReport()
{
    // The NF-e component's removal notice still sees a receipt component.
    Destroying();
}

void TFisDFeDANFeReport::SetFisNFe(TComponent *AValue)
{
    // If SetDANFE calls back with the component already stored, the mutual calls end here.
    if (AValue == FFisNFe)
        return;
    // The cast comes before any change, so a refused component leaves the old link whole. A null
    // AValue passes the check and unlinks.
    TFisNFe *novo = dynamic_cast<TFisNFe *>(AValue);
    if (AValue && !novo)
        throw EFisNFeException(QStringLiteral("FisDANFE.NFE deve ser do tipo TFisNFe"));
    if (FFisNFe)
        FFisNFe->RemoveFreeNotification(this);
    // FFisNFe takes its new value before the old component is told, so a call back from SetDANFE
    // no longer finds the old link.
    TFisNFe *anterior = FFisNFe;
    FFisNFe = novo;
    if (anterior && anterior->DANFE())
        anterior->SetDANFE(nullptr);
    if (novo) {
        // Asks for the removal notice that Notification needs in order to clear the pointer.
        novo->FreeNotification(this);
        novo->SetDANFE(this);
    }
}

void TFisDFeDANFeReport::Notification(TComponent *AComponent, TOperation Operation)
{
    TFisDFeReport::Notification(AComponent, Operation);
    // A cleared pointer sends GetSeparadorPathPDF down its unlinked branch instead of into a
    // destroyed component.
    if (Operation == opRemove && FFisNFe && AComponent == static_cast<TComponent *>(FFisNFe))
        FFisNFe = nullptr;
}

QString TFisDFeDANFeReport::GetSeparadorPathPDF(const QString &aInitialPath)
{
    if (!FFisNFe || FFisNFe->NotasFiscais()->Count() == 0)
        return aInitialPath;
    // The first document decides the folder, even when the list holds more.
    const TNFe &nfe = FFisNFe->NotasFiscais()->Items(0).NFe();
    TArquivosConfNFe &arquivos = FFisNFe->Configuracoes().Arquivos();
    const TDateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : Now();
    QString literal;
    // Model 65 gives "NFCe", and model 0 takes the component's own model name. Another model, or
    // the setting turned off, leaves the literal empty.
    if (arquivos.AdicionarLiteral) {
        if (nfe.Ide.modelo == 55)
            literal = QStringLiteral("NFe");
        else if (nfe.Ide.modelo == 65)
            literal = QStringLiteral("NFCe");
        else if (nfe.Ide.modelo == 0)
            literal = FFisNFe->GetNomeModeloDFe();
    }
    return arquivos.GetPath(aInitialPath, literal, nfe.Emit.CNPJCPF, nfe.Emit.IE, data, literal);
}

void TFisDFeDANFeReport::NaoImplementado(const QString &operacao) const
{
    // ClassName is virtual, so a derived class that overrides it is named in the message.
    throw EFisNFeException(operacao + QStringLiteral(" não implementado em: ") + ClassName());
}

void TFisDFeDANFeReport::ImprimirDANFE(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirDANFE"));
}

void TFisDFeDANFeReport::ImprimirDANFECancelado(TNFe *NFE)
{
    // An override of ImprimirDANFE can read the flag during the call. It ends false on both paths,
    // whatever it was before.
    Cancelada = true;
    try {
        ImprimirDANFE(NFE);
    } catch (...) {
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TFisDFeDANFeReport::ImprimirDANFEResumido(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEResumido"));
}

void TFisDFeDANFeReport::ImprimirDANFEPDF(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEPDF"));
}

void TFisDFeDANFeReport::ImprimirDANFEResumidoPDF(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirDANFEResumidoPDF"));
}

void TFisDFeDANFeReport::ImprimirEVENTO(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirEVENTO"));
}

void TFisDFeDANFeReport::ImprimirEVENTOPDF(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirEVENTOPDF"));
}

void TFisDFeDANFeReport::ImprimirINUTILIZACAO(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirINUTILIZACAO"));
}

void TFisDFeDANFeReport::ImprimirINUTILIZACAOPDF(TNFe *)
{
    NaoImplementado(QStringLiteral("ImprimirINUTILIZACAOPDF"));
}

QString TFisDFeDANFeReport::SeparadorDetalhamentos()
{
    return QuebraLinhaEmDetalhamentos ? QStringLiteral("\r\n") : QStringLiteral(" - ");
}

QString TFisDFeDANFeReport::ManterCodigo(const QString &scEAN, const QString &scProd)
{
    // Trimming first makes a blank EAN count as missing. "SEM GTIN" also falls back to the product
    // code.
    const QString ean = scEAN.trimmed();
    if (ImprimeCodigoEan && !ean.isEmpty() && ean != u"SEM GTIN")
        return ean;
    return scProd.trimmed();
}

QString TFisDFeDANFeReport::ManterNomeImpresso(const QString &sXNome, const QString &sXFant)
{
    return ImprimeNomeFantasia && !sXFant.isEmpty() ? sXFant : sXNome;
}

QString TFisDFeDANFeReport::ManterUnidades(const QString &sUCom, const QString &sUTrib)
{
    QString texto = sUCom.trimmed();
    // A blank taxable unit adds no second line: "UN" and " " give "UN", while "UN" and "CX" give
    // "UN\r\nCX".
    if (!sUTrib.trimmed().isEmpty())
        texto += QStringLiteral("\r\n") + sUTrib.trimmed();
    return texto;
}

QString TFisDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib)
{
    QString texto = FormatarQuantidade(dQCom);
    // Zero or less means no second line: 3 and 0 give "3,00", 3 and 1.5 give "3,00\r\n1,50".
    if (dQTrib > 0)
        texto += QStringLiteral("\r\n") + FormatarQuantidade(dQTrib);
    return texto;
}

QString TFisDFeDANFeReport::ManterValoresUnitarios(double dVUnCom, double dVUnTrib)
{
    QString texto = FormatarValorUnitario(dVUnCom);
    if (dVUnTrib > 0)
        texto += QStringLiteral("\r\n") + FormatarValorUnitario(dVUnTrib);
    return texto;
}

QString TFisDFeDANFeReport::ManterInfAdFisco(const TNFe &ANFe)
{
    const QString &fisco = ANFe.InfAdic.infAdFisco;
    // The separator is needed just when complementary text follows: "f" becomes "f; " then, and
    // "f;" stays as it is.
    if (fisco.isEmpty() || ANFe.InfAdic.infCpl.isEmpty())
        return fisco;
    return fisco.endsWith(u';') ? fisco : fisco + QStringLiteral("; ");
}

QString TFisDFeDANFeReport::TrataDocumento(const QString &sCNPJCPF)
{
    // An empty label means there is no document to print, so the caller gets no stray punctuation.
    const QString rotulo = FisValidador::RotuloCNPJouCPF(sCNPJCPF);
    if (rotulo.isEmpty())
        return QString();
    return u' ' + rotulo + QStringLiteral(": ") + FisValidador::FormatarCNPJouCPF(sCNPJCPF);
}

QString TFisDFeDANFeReport::ManterinfAdProd(const TNFe &ANFe, int inItem)
{
    if (ExibeInforAdicProduto != infDescricao || inItem < 0 || inItem >= ANFe.Det.Count())
        return QString();
    const QString sep = SeparadorDetalhamentos();
    // With " - " as separator, " azul;ponta fina " becomes " - azul - ponta fina". The leading
    // separator lets ManterXProd append the result directly to the name.
    QString texto = ANFe.Det.Items(inItem)->infAdProd.trimmed().replace(u';', sep);
    if (!texto.isEmpty())
        texto.prepend(sep);
    return texto;
}

QString TFisDFeDANFeReport::ManterXProd(const TNFe &ANFe, int inItem)
{
    // ManterXProd reads the item itself, so it can't rely on the index check inside
    // ManterinfAdProd.
    if (inItem < 0 || inItem >= ANFe.Det.Count())
        return QString();
    return ANFe.Det.Items(inItem)->Prod.xProd + ManterinfAdProd(ANFe, inItem);
}

QString TFisDFeDANFeReport::ManterInfCompl(const TNFe &ANFe)
{
    return ANFe.InfAdic.infCpl;
}

QString TFisDFeDANFeReport::ManterInfContr(const TNFe &ANFe)
{
    return ImprimeInfContr ? CamposObservacao(ANFe.InfAdic.obsCont) : QString();
}

QString TFisDFeDANFeReport::ManterObsFisco(const TNFe &ANFe)
{
    return CamposObservacao(ANFe.InfAdic.obsFisco);
}

QString TFisDFeDANFeReport::ManterProcreferenciado(const TNFe &ANFe)
{
    const TprocRefCollection &processos = ANFe.InfAdic.procRef;
    if (processos.Count() == 0)
        return QString();
    QString texto;
    for (int i = 0; i < processos.Count(); ++i) {
        if (i > 0)
            texto += u';';
        texto += QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + processos.Items(i)->nProc +
                 QStringLiteral(" - ORIGEM: ") + indProcToDescrStr(processos.Items(i)->indProc);
    }
    return texto + QStringLiteral("; ");
}

QString TFisDFeDANFeReport::ManterVprod(double dVProd, double dvDesc)
{
    // With ImprimeTotalLiquido, 100 less a discount of 5 prints "95,00"; without it the gross
    // value prints.
    return FisUtil::FormatFloatBr(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd, QStringLiteral(",0.00"));
}

QString TFisDFeDANFeReport::ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST)
{
    // Just crtSimplesNacional selects the CSOSN; any other regime value prints the CST.
    return dCRT == crtSimplesNacional ? CSOSNIcmsToStr(dCSOSN) : CSTICMSToStr(dCST);
}

QString TFisDFeDANFeReport::ManterdvTotTrib(double ddvTotTrib)
{
    // With the option off the result is "0,00", not an empty text.
    return FisUtil::FormatFloatBr(ExibeTotalTributosItem ? ddvTotTrib : 0.0, QStringLiteral(",0.00"));
}
