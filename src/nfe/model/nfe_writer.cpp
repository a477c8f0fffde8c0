// The frame of the NF-e writer: the access key, NFe/infNFe, the order of the
// groups, the item frame, infNFeSupl, the signature and the nfeProc form.
#include "nfe/model/nfe_writer_item_tables.h"

#include "nfe/model/municipality_lookup.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_proc.h"
#include "nfe/model/nfe_txt_templates.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/core/text_trim.h"

#include <array>

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace pcnNFeW {

namespace {

const QString kNamespace = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
const QString kOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");
// Municipality code given to addresses abroad; it also tells them from a Brazilian address whose
// code is missing (0).
constexpr int kCodigoExterior = 9999999;
// Exceeding this raises an alert; the surplus items are still written.
constexpr int kMaxItens = 990;
// Room reserved for the written text: what follows infNFe (the QR Code, the
// signature with its certificate, the protocol) and the rest per item and
// besides, so that the text seldom grows piece by piece.
constexpr qsizetype kTamanhoFinal = 8 * 1024;
constexpr qsizetype kTamanhoPorItem = 1024;

// The views of these rows point at string literals, which live as long as the program, so a row
// can be copied freely.
constexpr TCampoLayout kinfAdProd{u"V01", u"infAdProd", tcStr, 1, 500, 0, u"Informações adicionais do Produto"};
constexpr TCampoLayout kvItem{u"VB01", u"vItem", tcDe2, 1, 15, 1, u"Valor Total do Item da NF-e"};
constexpr TCampoLayout kurlChave{u"ZX03", u"urlChave", tcStr, 21, 85, 1,
                                 u"URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"};
constexpr TCampoLayout kqrCode{u"ZX02", u"qrCode", tcStr, 100, 600, 1,
                               u"Texto com o QR-Code impresso no DANFE NFC-e."};

} // namespace

// A false answer costs only time, whereas a wrong true would put unescaped text into the XML. So
// the test errs towards false: an accented letter sends the text to the filter whether or not it
// would change. "A B" gives true, "A  B" with two blanks gives false.
bool DispensaFiltro(const FieldValue &valor)
{
    // The ASCII characters the filter changes.
    static constexpr auto kMudados = [] {
        std::array<bool, 128> t{};
        for (int c = 0; c < 128; ++c)
            t[c] = c < 0x20 || c == 0x7F || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
        return t;
    }();
    if (!valor.IsString())
        return true;
    const QString &s = std::get<QString>(valor.Value());
    if (s.isEmpty())
        return true;
    // Needs the empty test above, since front() and back() are undefined on an empty string.
    if (s.front() == u' ' || s.back() == u' ')
        return false;
    char16_t anterior = 0;
    for (const QChar q : s) {
        const char16_t c = q.unicode();
        // The range test must come first: kMudados has 128 entries, and a larger code would index
        // past its end.
        if (c >= 0x80 || kMudados[c] || (c == u' ' && anterior == u' '))
            return false;
        anterior = c;
    }
    return true;
}

TNFeW::TNFeW(TNFe &AOwner) : NFe(AOwner)
{
    Gerador.IgnorarTagNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
    Gerador.Opcoes.QuebraLinha = QStringLiteral(";");
}

double TNFeW::Versao() const { return NFe.infNFe.GetVersao(); }

void TNFeW::Campo(const TCampoLayout &c, const FieldValue &valor) { Campo(c, c.Ocorrencias, valor); }

void TNFeW::Campo(const TCampoLayout &c, int ocorrencias, const FieldValue &valor)
{
    // The last argument switches the text filter on, hence the negation.
    Gerador.wCampo(c.Tipo, c.ID, c.Tag, c.Min, c.Max, ocorrencias, valor, c.Descricao, !DispensaFiltro(valor));
}

void TNFeW::Alerta(const TCampoLayout &c, const QString &mensagem)
{
    Gerador.wAlerta(Texto(c.ID), Texto(c.Tag), Texto(c.Descricao), mensagem);
}

void TNFeW::AlertaOcorrencias(const QString &ID, const QString &TAG, const QString &Descricao, int limite)
{
    Gerador.wAlerta(ID, TAG, Descricao, kOcorrencias + QString::number(limite));
}

// The key comes first because infNFe's Id and the ide fields are taken from it. Then come the
// opening groups, infNFe, a mark of the writer's state for GerarXmlFinal, and what follows infNFe.
bool TNFeW::GerarXml()
{
    // The result is whether this list is empty at the end, so alerts of an earlier run must not
    // remain.
    Gerador.ListaDeAlertas.clear();
    // Groups opened with attributes (nfeProc, forDia) stay in the level path
    // after they close; a new document starts from an empty path.
    Gerador.TagNivel.clear();

    // The version starts at index 8, right after the opening quote, so mid(8, 4) of the form shown
    // gives 4.00.
    const QString versaoAttr = NFe.infNFe.VersaoStr(); // versao="4.00"
    FUsar_tcDe4 = Versao() >= 3.10;
    FVersaoDF = versaoAttr.mid(8, 4);

    TIde &ide = NFe.Ide;
    // A filled Avulsa.CNPJ takes the place of the issuer's document in the key.
    const QString documento = NFe.Avulsa.CNPJ.isEmpty() ? NFe.Emit.CNPJCPF : NFe.Avulsa.CNPJ;
    FChaveNFe = FisDFeUtil::GerarChaveAcesso(ide.cUF, ide.dEmi, documento, ide.serie, ide.nNF,
                                             TpEmisToStr(ide.tpEmis).toInt(), ide.cNF, ide.modelo);
    NFe.infNFe.ID = QStringLiteral("NFe") + FChaveNFe;
    // The digit and the code are read back from the finished key, so that the ide group agrees
    // with it even when the key builder drew the code itself.
    ide.cDV = FisDFeUtil::ExtrairDigitoChaveAcesso(FChaveNFe);
    // A key code of eight zeros is kept as -2, which the key builder writes
    // as zeros again: 0 would draw a new code on the next generation.
    ide.cNF = FisDFeUtil::ExtrairCodigoChaveAcesso(FChaveNFe);
    if (ide.cNF == 0)
        ide.cNF = -2;

    Gerador.LayoutArquivoTXT.clear();
    // A version without templates yields an empty list, which later counts as no text layout.
    if (Opcoes.GerarTXTSimultaneamente)
        Gerador.LayoutArquivoTXT = CarregarLayoutTXT(FVersaoDF).split(u"\r\n"_s, Qt::SkipEmptyParts);
    Gerador.ArquivoFormatoXML.clear();
    // For 3 items this reserves 8192 + 1024 * 4 = 12288 characters.
    Gerador.ArquivoFormatoXML.reserve(kTamanhoFinal + kTamanhoPorItem * (NFe.Det.Count() + 1));
    Gerador.ArquivoFormatoTXT.clear();

    // A filled protocol number marks the document as authorised; it decides both the opening of
    // nfeProc here and its closing in GerarFinal, so one flag serves both.
    const bool autorizada = !NFe.procNFe.nProt.isEmpty();
    if (autorizada)
        Gerador.wGrupo(QStringLiteral("nfeProc ") + versaoAttr + u' ' + kNamespace);
    Gerador.wGrupo(QStringLiteral("NFe ") + kNamespace);
    Gerador.wGrupo(QStringLiteral("infNFe ") + versaoAttr + QStringLiteral(" Id=\"") + NFe.infNFe.ID + u'"');
    GerarInfNFe();
    Gerador.wGrupo(QStringLiteral("/infNFe"));

    // Must be taken after /infNFe is written and before GerarFinal adds to the text. The two
    // totals stay -1 until the final part is done.
    FFimInfNFe = TMarcaInfNFe{Gerador.ArquivoFormatoXML.size(), -1, Gerador.ListaDeAlertas.size(), -1,
                              Gerador.Opcoes.NivelIdentacao, autorizada, Gerador.TagNivel, Gerador.IDNivel};
    GerarFinal(autorizada);
    // With a text layout the mark is dropped, since GerarXmlFinal cuts back the XML only and not
    // the text output.
    if (Gerador.LayoutArquivoTXT.isEmpty()) {
        FFimInfNFe.TextoTotal = Gerador.ArquivoFormatoXML.size();
        FFimInfNFe.AlertasTotal = Gerador.ListaDeAlertas.size();
    } else {
        FFimInfNFe = TMarcaInfNFe();
    }
    return Gerador.ListaDeAlertas.isEmpty();
}

// Cuts the text and the alerts back to the mark, restores the writer's state and runs GerarFinal
// again. Changes to the model inside infNFe are not detected; after those the caller must use
// GerarXml.
bool TNFeW::GerarXmlFinal()
{
    const TMarcaInfNFe &m = FFimInfNFe;
    const bool autorizada = !NFe.procNFe.nProt.isEmpty();
    // Sizes stand in for content: a text or alert list of another length than the last run left is
    // no longer the one the mark describes.
    if (m.Texto < 0 || Opcoes.GerarTXTSimultaneamente || m.Autorizada != autorizada ||
        Gerador.ArquivoFormatoXML.size() != m.TextoTotal || Gerador.ListaDeAlertas.size() != m.AlertasTotal)
        return GerarXml();

    // Cut in place unless shared, with room for the rest either way.
    Gerador.ArquivoFormatoXML.truncate(m.Texto);
    Gerador.ArquivoFormatoXML.reserve(m.Texto + kTamanhoFinal);
    // Drops just the alerts raised after infNFe. With 2 from infNFe and 1 from the final part,
    // Alertas is 2 and the third goes.
    Gerador.ListaDeAlertas.erase(Gerador.ListaDeAlertas.begin() + m.Alertas, Gerador.ListaDeAlertas.end());
    // Indentation and level paths must be as they were right after /infNFe, or the rewritten
    // groups would be laid out differently.
    Gerador.Opcoes.NivelIdentacao = m.NivelIdentacao;
    Gerador.TagNivel = m.TagNivel;
    Gerador.IDNivel = m.IDNivel;
    GerarFinal(autorizada);
    // Refreshed so that a further call still recognises the text; the cut position itself does not
    // move.
    FFimInfNFe.TextoTotal = Gerador.ArquivoFormatoXML.size();
    FFimInfNFe.AlertasTotal = Gerador.ListaDeAlertas.size();
    return Gerador.ListaDeAlertas.isEmpty();
}

// Shared by both generators, and expects infNFe to be closed already. The signature goes inside
// NFe, whereas the protocol follows /NFe inside nfeProc.
void TNFeW::GerarFinal(bool autorizada)
{
    if (!NFe.infNFeSupl.qrCode.isEmpty())
        GerarInfNFeSupl();

    GerarAssinatura();
    Gerador.wGrupo(QStringLiteral("/NFe"));

    if (autorizada) {
        Gerador.wTexto(GerarProtNFe());
        Gerador.wGrupo(QStringLiteral("/nfeProc"));
    }

    Gerador.gtAjustarRegistros(NFe.infNFe.ID);
}

// The calls follow the layout's group sequence, so moving one changes the order of the elements in
// the XML. Optional groups hang on one telling field, such as the street for pick-up and delivery.
void TNFeW::GerarInfNFe()
{
    const double versao = Versao();
    const int modelo = NFe.Ide.modelo;

    GerarIde();
    GerarEmit();
    if (!Trim(NFe.Avulsa.CNPJ).isEmpty())
        GerarAvulsa();
    // The recipient is left out only for model 65 with no document, no foreign ID and a state
    // other than EX.
    if (!NFe.Dest.CNPJCPF.isEmpty() || !NFe.Dest.idEstrangeiro.isEmpty() || NFe.Dest.EnderDest.UF == u"EX" ||
        modelo != 65)
        GerarDest();
    if (!Trim(NFe.Retirada.xLgr).isEmpty())
        GerarRetirada();
    if (!Trim(NFe.Entrega.xLgr).isEmpty())
        GerarEntrega();
    GerarautXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    // From 4.00 the payment group is written for either model; from 3.00 up to that, not for model
    // 55. So 3.10 writes it for model 65 but not for 55, and 2.00 for neither.
    if ((versao >= 3.00 && modelo != 55) || versao >= 4.00)
        Gerarpag();
    if (versao >= 4.00)
        GerarInfIntermed();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    if (versao >= 4.00)
        GerarinfRespTec();
}

void TNFeW::GerarDet()
{
    const int n = NFe.Det.Count();
    for (int i = 0; i < n; ++i) {
        const TDetCollectionItem &item = NFe.Det[i];
        // The number comes from the item itself, not from its place in the list.
        Gerador.wGrupo(QStringLiteral("det nItem=\"") + QString::number(item.Prod.nItem) + u'"', u"H01"_s);
        GerarDetProd(i);
        GerarDetImposto(i);
        if (item.pDevol > Currency(0))
            GerarDetDevol(i);
        Campo(kinfAdProd, item.infAdProd);
        if (item.vItem)
            Campo(kvItem, *item.vItem);
        Gerador.wGrupo(QStringLiteral("/det"));
    }
    // Checked once after the loop, so 991 items give one alert and not one per surplus item.
    if (n > kMaxItens)
        AlertaOcorrencias(u"H02"_s, u"nItem"_s, u"Numero do item"_s, kMaxItens);
}

void TNFeW::GerarInfNFeSupl()
{
    Gerador.wGrupo(QStringLiteral("infNFeSupl"), u"ZX01"_s);
    QString qr = NFe.infNFeSupl.qrCode;
    // An address with "?p=" goes in as it is. Other forms are wrapped in CDATA, because an "&"
    // between their parameters would otherwise break the XML.
    if (!qr.contains(u"?p="))
        qr = QStringLiteral("<![CDATA[") + qr + QStringLiteral("]]>");
    // Calls wCampo directly with the filter off: Campo would see the "<" of the CDATA mark and
    // have it escaped.
    Gerador.wCampo(kqrCode.Tipo, kqrCode.ID, kqrCode.Tag, kqrCode.Min, kqrCode.Max, kqrCode.Ocorrencias, qr,
                   kqrCode.Descricao, false);
    if (Versao() >= 4.00)
        Gerador.wCampo(kurlChave.Tipo, kurlChave.ID, kurlChave.Tag, kurlChave.Min, kurlChave.Max,
                       kurlChave.Ocorrencias, NFe.infNFeSupl.urlChave, kurlChave.Descricao, false);
    Gerador.wGrupo(QStringLiteral("/infNFeSupl"));
}

void TNFeW::GerarAssinatura()
{
    pcnSignature::TSignature &s = NFe.signature;
    const bool digest = !s.DigestValue.isEmpty();
    const bool valor = !s.SignatureValue.isEmpty();
    const bool certificado = !s.X509Certificate.isEmpty();
    bool gerar = false;
    // Signed means that digest, signature value and certificate are all filled, unsigned that all
    // three are empty. With just a digest, neither of the two conditional options writes the
    // block.
    switch (Opcoes.GerarTagAssinatura) {
    case taSempre:
        gerar = true;
        break;
    case taNunca:
        break;
    case taSomenteSeAssinada:
        gerar = digest && valor && certificado;
        break;
    case taSomenteParaNaoAssinada:
        gerar = !digest && !valor && !certificado;
        break;
    }
    if (!gerar)
        return;
    // The reference must point at the Id attribute of infNFe, which is "NFe" plus the key.
    s.URI = QStringLiteral("#NFe") + FisDFeUtil::LimparChave(NFe.infNFe.ID);
    s.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
    s.Gerador.TagNivel.clear(); // the Reference group (with URI) would pile up on every generation
    s.GerarXML();
    Gerador.wTexto(s.Gerador.ArquivoFormatoXML);
}

QString TNFeW::GerarProtNFe() const
{
    // The document's own form: its infNFe version, no Id on infProt, the
    // issuer's state offset from 3.10, cMsg and xMsg only when filled.
    const TProcNFe &p = NFe.procNFe;
    pcnProcNFe::TFormaProtNFe forma;
    const QString versaoAttr = NFe.infNFe.VersaoStr(); // versao="4.00"
    // The attribute has 13 characters for "4.00"; 13 - 9 = 4 leaves out the 8 leading ones and the
    // closing quote, whatever the version's length.
    forma.Versao = versaoAttr.mid(8, versaoAttr.size() - 9);
    // The offset is asked for the moment of receipt, in the state given by the document's cUF.
    if (Versao() >= 3.10)
        forma.Fuso = GetUTC(pcnAuxiliar::CodigoParaUF(NFe.Ide.cUF), p.dhRecbto);
    forma.SempreMensagem = false;
    return pcnProcNFe::ProtNFeDosValores(p, forma);
}

// The offset belongs to the given date and not to the current one, so an old document keeps its
// own.
QString TNFeW::DataHoraComFuso(TDateTime dataHora) const
{
    return pcnAuxiliar::DateTimeTodh(dataHora) + GetUTC(pcnAuxiliar::CodigoParaUF(NFe.Ide.cUF), dataHora);
}

void TNFeW::AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                               const QString &vxMun, int vcMun)
{
    // The outputs may be the inputs themselves: copy first.
    const QString uf = vxUF;
    const QString nome = vxMun;
    xUF.clear();
    xMun.clear();
    // A Brazilian address passes through unchanged at this point; for another country the given
    // state, name and code are all replaced.
    if (cPais == TNFe::kCodigoBrasil) {
        cMun = vcMun;
        xMun = nome;
        xUF = uf;
    } else {
        cMun = kCodigoExterior;
        xMun = QStringLiteral("EXTERIOR");
        xUF = QStringLiteral("EX");
    }
    // Without the option or a lookup the values stay as set above, gaps included.
    if (!Opcoes.NormatizarMunicipios || !Opcoes.Municipios)
        return;
    // At most one lookup runs: the code from the name when the code is 0, otherwise the name from
    // the code when the name is empty. A foreign address has 9999999 and "EXTERIOR", so neither
    // branch applies to it.
    if (cMun == 0 && xMun != u"EXTERIOR")
        cMun = Opcoes.Municipios->ObterCodigoMunicipio(xMun, xUF, Opcoes.PathArquivoMunicipios);
    else if (xMun.isEmpty() && cMun != kCodigoExterior)
        xMun = Opcoes.Municipios->ObterNomeMunicipio(xUF, cMun, Opcoes.PathArquivoMunicipios);
}

} // namespace pcnNFeW
