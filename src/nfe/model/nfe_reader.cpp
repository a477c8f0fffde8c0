#include "nfe/model/nfe_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader_fields.h"

#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"

#include <stdexcept>

using namespace pcnConversao;
using namespace pcnNFeR::campos;
using pcnLeitor::TLeitor;

namespace pcnNFeR {

namespace {

[[noreturn]] void FaltaAtributo(const QString &nome)
{
    throw std::runtime_error(FisUtil::FisStr(QStringLiteral("Não encontrei o atributo: ") + nome).toStdString());
}

constexpr CampoTexto<TEnderecoNFe> kEnderecoTextos[] = {
    {u"xLgr", &TEnderecoNFe::xLgr}, {u"nro", &TEnderecoNFe::nro}, {u"xCpl", &TEnderecoNFe::xCpl},
    {u"xBairro", &TEnderecoNFe::xBairro}, {u"xMun", &TEnderecoNFe::xMun}, {u"UF", &TEnderecoNFe::UF},
    {u"xPais", &TEnderecoNFe::xPais}, {u"fone", &TEnderecoNFe::fone},
};
constexpr CampoInteiro<TEnderecoNFe> kEnderecoInteiros[] = {
    {u"cMun", &TEnderecoNFe::cMun}, {u"CEP", &TEnderecoNFe::CEP}, {u"cPais", &TEnderecoNFe::cPais},
};

constexpr CampoTexto<TLocalNFe> kLocalTextos[] = {
    {u"xNome", &TLocalNFe::xNome}, {u"xLgr", &TLocalNFe::xLgr},   {u"nro", &TLocalNFe::nro},
    {u"xCpl", &TLocalNFe::xCpl},   {u"xBairro", &TLocalNFe::xBairro}, {u"xMun", &TLocalNFe::xMun},
    {u"UF", &TLocalNFe::UF},       {u"xPais", &TLocalNFe::xPais}, {u"fone", &TLocalNFe::fone},
    {u"email", &TLocalNFe::Email}, {u"IE", &TLocalNFe::IE},
};
constexpr CampoInteiro<TLocalNFe> kLocalInteiros[] = {
    {u"cMun", &TLocalNFe::cMun}, {u"CEP", &TLocalNFe::CEP}, {u"cPais", &TLocalNFe::cPais},
};

constexpr CampoTexto<TAvulsa> kAvulsaTextos[] = {
    {u"CNPJ", &TAvulsa::CNPJ}, {u"xOrgao", &TAvulsa::xOrgao}, {u"matr", &TAvulsa::matr},
    {u"xAgente", &TAvulsa::xAgente}, {u"fone", &TAvulsa::fone}, {u"UF", &TAvulsa::UF},
    {u"nDAR", &TAvulsa::nDAR}, {u"repEmi", &TAvulsa::repEmi},
};

} // namespace

TNFeR::TNFeR(TNFe &AOwner) : NFe(AOwner) {}

double TNFeR::Versao() const { return NFe.infNFe.GetVersao(); }

bool TNFeR::LerXml()
{
    Leitor.Grupo = Leitor.Arquivo;
    FAspas = Leitor.Arquivo.contains(u"versao=\"") ? u'"' : u'\'';

    NFe.infNFe.ID = Leitor.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe")).AsString();
    if (FisUtil::OnlyNumber(NFe.infNFe.ID).isEmpty())
        FaltaAtributo(QStringLiteral("Id"));

    const QString versao = Leitor.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe")).AsString();
    if (FisUtil::StringToFloatDef(versao, -1) == -1)
        FaltaAtributo(QStringLiteral("versao"));
    NFe.infNFe.Versao = FisUtil::StringToFloat(versao);

    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocal(QStringLiteral("retirada"), NFe.Retirada);
    LerLocal(QStringLiteral("entrega"), NFe.Entrega);
    LerautXML();

    LerDet();
    LerTotal();
    LerTransp();
    LerCobr();
    Lerpag();
    LerInfIntermed();
    LerInfAdic();
    LerExporta();
    LerCompra();
    LerCana();
    LerinfRespTec();
    LerSignature();
    LerInfNFeSupl();
    LerProtNFe();
    return true;
}

void TNFeR::LerIde()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("ide")).isEmpty())
        return;

    TIde &ide = NFe.Ide;
    ide.cUF = Inteiro(l, u"cUF");
    // -2 makes the key builder write eight zeros instead of drawing a code.
    ide.cNF = Inteiro(l, u"cNF");
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = Texto(l, u"natOp");
    ide.indPag = Codigo(l, u"indPag", StrToIndpag);
    ide.modelo = Inteiro(l, u"mod");
    ide.serie = Inteiro(l, u"serie");
    ide.nNF = Inteiro(l, u"nNF");
    if (Versao() < 3) {
        ide.dEmi = Data(l, u"dEmi");
        ide.dSaiEnt = Data(l, u"dSaiEnt");
        ide.hSaiEnt = Hora(l, u"hSaiEnt");
    } else {
        ide.dEmi = DataHora(l, u"dhEmi");
        ide.dSaiEnt = DataHora(l, u"dhSaiEnt");
    }
    ide.tpNF = Codigo(l, u"tpNF", StrToTpNF);
    if (Versao() >= 3)
        ide.idDest = Codigo(l, u"idDest", StrToDestinoOperacao);
    ide.cMunFG = Inteiro(l, u"cMunFG");
    ide.tpImp = Codigo(l, u"tpImp", StrToTpImp);
    ide.tpEmis = Codigo(l, u"tpEmis", StrToTpEmis);
    ide.cDV = Inteiro(l, u"cDV");
    ide.tpAmb = Codigo(l, u"tpAmb", StrToTpAmb);
    ide.finNFe = Codigo(l, u"finNFe", StrToFinNFe);
    if (Versao() >= 3) {
        ide.indFinal = Codigo(l, u"indFinal", StrToConsumidorFinal);
        ide.indPres = Codigo(l, u"indPres", StrToPresencaComprador);
    }
    if (Versao() >= 4)
        ide.indIntermed = Codigo(l, u"indIntermed", StrToIndIntermed);
    ide.procEmi = Codigo(l, u"procEmi", StrToprocEmi);
    ide.verProc = Texto(l, u"verProc");
    ide.dhCont = DataHora(l, u"dhCont");
    ide.xJust = Texto(l, u"xJust");

    LerIdeNFref();
}

void TNFeR::LerIdeNFref()
{
    TLeitor &l = Leitor;
    l.rExtrai(1, QStringLiteral("ide"));
    NFe.Ide.NFref.Clear();
    // Every field is searched in the whole NFref group.
    ParaCadaOcorrencia(l, 2, QStringLiteral("NFref"), [&] {
        TNFrefCollectionItem &ref = *NFe.Ide.NFref.New();
        ref.refNFe = Bruto(l, u"refNFe");
        if (!Trim(Bruto(l, u"refNF")).isEmpty()) {
            ref.RefNF.cUF = Inteiro(l, u"cUF");
            ref.RefNF.AAMM = Bruto(l, u"AAMM");
            ref.RefNF.CNPJ = Bruto(l, u"CNPJ");
            ref.RefNF.modelo = Inteiro(l, u"mod");
            ref.RefNF.serie = Inteiro(l, u"serie");
            ref.RefNF.nNF = Inteiro(l, u"nNF");
        }
        if (!Trim(Bruto(l, u"refNFP")).isEmpty()) {
            ref.RefNFP.cUF = Inteiro(l, u"cUF");
            ref.RefNFP.AAMM = Bruto(l, u"AAMM");
            ref.RefNFP.CNPJCPF = l.rCampoCNPJCPF();
            ref.RefNFP.IE = Bruto(l, u"IE");
            ref.RefNFP.modelo = QString::number(Inteiro(l, u"mod"));
            ref.RefNFP.serie = Inteiro(l, u"serie");
            ref.RefNFP.nNF = Inteiro(l, u"nNF");
        }
        ref.refCTe = Bruto(l, u"refCTe");
        // Read for every reference: the mod of a refNF or refNFP lands here
        // too and gives the coupon table's value for not found.
        ref.RefECF.modelo = Codigo(l, u"mod", StrToECFModRef);
        ref.RefECF.nECF = Texto(l, u"nECF");
        ref.RefECF.nCOO = Texto(l, u"nCOO");
    });
}

void TNFeR::LerEmit()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("emit")).isEmpty())
        return;

    TEmit &emitente = NFe.Emit;
    emitente.CNPJCPF = l.rCampoCNPJCPF();
    emitente.xNome = Texto(l, u"xNome");
    emitente.xFant = Texto(l, u"xFant");
    emitente.IE = Texto(l, u"IE");
    emitente.IEST = Texto(l, u"IEST");
    emitente.IM = Texto(l, u"IM");
    emitente.CNAE = Texto(l, u"CNAE");
    emitente.CRT = Codigo(l, u"CRT", StrToCRT);

    l.rExtrai(1, QStringLiteral("emit"));
    if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty())
        LerEndereco(emitente.EnderEmit);
}

void TNFeR::LerEndereco(TEnderecoNFe &ender)
{
    LerTextos(Leitor, ender, kEnderecoTextos);
    LerInteiros(Leitor, ender, kEnderecoInteiros);
    if (ender.cPais == 0)
        ender.cPais = TNFe::kCodigoBrasil;
    if (ender.xPais.isEmpty())
        ender.xPais = QStringLiteral("BRASIL");
}

void TNFeR::LerAvulsa()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("avulsa")).isEmpty())
        return;

    TAvulsa &avulsa = NFe.Avulsa;
    LerTextos(l, avulsa, kAvulsaTextos);
    avulsa.dEmi = Data(l, u"dEmi");
    avulsa.vDAR = Valor(l, u"vDAR");
    avulsa.dPag = Data(l, u"dPag");
}

void TNFeR::LerDest()
{
    TLeitor &l = Leitor;
    TDest &dest = NFe.Dest;
    if (l.rExtrai(1, QStringLiteral("dest")).isEmpty()) {
        dest.indIEDest = inNaoContribuinte;
        return;
    }

    dest.CNPJCPF = l.rCampoCNPJCPF();
    if (Versao() >= 3)
        dest.idEstrangeiro = Texto(l, u"idEstrangeiro");
    dest.xNome = Texto(l, u"xNome");
    if (Versao() >= 3)
        dest.indIEDest = Codigo(l, u"indIEDest", StrToindIEDest);
    dest.IE = Texto(l, u"IE");
    dest.ISUF = Texto(l, u"ISUF");
    if (Versao() >= 3)
        dest.IM = Texto(l, u"IM");
    dest.Email = Texto(l, u"email");

    l.rExtrai(1, QStringLiteral("dest"));
    if (!l.rExtrai(2, QStringLiteral("enderDest")).isEmpty())
        LerEndereco(dest.EnderDest);
}

void TNFeR::LerLocal(const QString &tag, TLocalNFe &local)
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, tag).isEmpty())
        return;
    local.CNPJCPF = l.rCampoCNPJCPF();
    LerTextos(l, local, kLocalTextos);
    LerInteiros(l, local, kLocalInteiros);
}

void TNFeR::LerautXML()
{
    NFe.autXML.Clear();
    ParaCadaOcorrencia(Leitor, 1, QStringLiteral("autXML"),
                       [&] { NFe.autXML.New()->CNPJCPF = Leitor.rCampoCNPJCPF(); });
}

} // namespace pcnNFeR
