/*
 * Turns one fiscal document between its object form, its XML text and its file, and signs,
 * validates, prints and mails it. Writer and reader work on the same TNFe, while the object keeps
 * the last text and, apart from it, the signed text, which is empty when that text carries no
 * signature. Asking for the signed text signs on demand; for model 65 the document is then written
 * again with its QR code supplement. Signing can also leave the UTF-8 bytes of the signed text
 * behind, which validation reuses as long as the text is still the same one.
 */
#include "nfe/engine/nota_fiscal.h"

#include "nfe/engine/cnpj_alfa_vigencia.h"

#include "dfe/dfe_ssl.h"
#include "dfe/dfe_ssl_xmlsign.h"
#include "fiscal/validation/access_key.h"
#include "fiscal/core/date_time.h"
#include "fiscal/validation/dfe_util.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/net/fis_dfe_util_municipio.h"
#include "fiscal/xml/signature_template.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/nfe_namespace.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/receipt_link.h"
#include "nfe/model/municipality_lookup.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/model/nfe_writer.h"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace pcnConversao;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The writer's municipality normalisation over the shared IBGE lookup.
class TConsultaMunicipiosIBGE final : public TConsultaMunicipios {
public:
    QString ObterNomeMunicipio(const QString &xUF, int cMun, const QString &pasta) override
    {
        return FisDFeUtil::ObterNomeMunicipio(xUF, cMun, pasta);
    }
    int ObterCodigoMunicipio(const QString &xMun, const QString &xUF, const QString &pasta) override
    {
        return FisDFeUtil::ObterCodigoMunicipio(xMun, xUF, pasta);
    }
};

// The instance is created on first use and lives until the program ends, so the pointer to it
// placed in the writer's options stays valid.
TConsultaMunicipios &ConsultaMunicipiosIBGE()
{
    static TConsultaMunicipiosIBGE consulta;
    return consulta;
}

// The folder keeps its final slash: "/a/b.xml" gives "/a/". Without a slash lastIndexOf is -1, so
// left(0) gives an empty text.
QString PastaDe(const QString &arquivo) { return arquivo.left(arquivo.lastIndexOf(u'/') + 1); }

// How many characters the texts have alike from their start: blocks of
// them compared by the library's memory comparison, then one at a time.
qsizetype InicioComum(QStringView a, QStringView b)
{
    constexpr qsizetype kBloco = 64;
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    // A block is compared only when it fits in both texts, so memcmp never reads past the shorter
    // one. With long texts alike for 130 characters, two blocks pass, the third fails, and the
    // loop below adds the last 2.
    while (i + kBloco <= n && std::memcmp(a.data() + i, b.data() + i, kBloco * sizeof(QChar)) == 0)
        i += kBloco;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// FisUtil::Utf8Bytes(texto), given bytesAntes = Utf8Bytes(antes) of a text
// that differs from it only in an ASCII end: the common start keeps its
// bytes (one a character, when bytesAntes has as many as antes has
// characters), the new end is ASCII. Empty when it cannot be told so.
QByteArray BytesPorPrefixo(const QString &texto, const QString &antes, const QByteArray &bytesAntes)
{
    // Equal sizes are what lets a character index serve as a byte index below; otherwise the cut
    // could fall at the wrong byte.
    if (bytesAntes.size() != antes.size())
        return QByteArray();
    const qsizetype comum = InicioComum(antes, texto);
    const QStringView fim = QStringView(texto).sliced(comum);
    // toLatin1 gives the same bytes as UTF-8 only for ASCII, hence the check on the new end. The
    // empty result tells the caller to convert the text the ordinary way.
    if (!FisUtil::EhAscii(QStringView(antes).sliced(comum)) || !FisUtil::EhAscii(fim))
        return QByteArray();
    return bytesAntes.first(comum) + fim.toLatin1();
}

// Where `procurado` first starts in `bytes` from `de`, or -1: the C
// library's substring search, quicker than the byte array's on a document.
qsizetype Buscar(QByteArrayView bytes, QByteArrayView procurado, qsizetype de = 0)
{
    // The offset returned counts from the start of bytes, not from de. de must lie between 0 and
    // the size, because a negative length would turn into a huge unsigned one.
    const void *achado = memmem(bytes.data() + de, std::size_t(bytes.size() - de), procurado.data(),
                                std::size_t(procurado.size()));
    return achado ? static_cast<const char *>(achado) - bytes.data() : -1;
}

// Where `procurado` last starts in `bytes`, or -1: each of its first byte
// found from the end by the C library's byte search.
qsizetype BuscarDoFim(QByteArrayView bytes, QByteArrayView procurado)
{
    // n is the exclusive end of the part still to search. In "<Signature ></Signature>" the last
    // "<" belongs to the closing tag and fails the comparison, so n moves there and the next round
    // finds the opening tag. procurado must not be empty, as its first byte is read.
    for (qsizetype n = bytes.size(); n > 0;) {
        const auto *p = static_cast<const char *>(memrchr(bytes.data(), procurado[0], std::size_t(n)));
        if (!p)
            return -1;
        n = p - bytes.data();
        if (bytes.sliced(n).startsWith(procurado))
            return n;
    }
    return -1;
}

// FisDFeUtil::ObterDFeXML(texto, "NFe", ...) as UTF-8 bytes, from the bytes
// of a text converted one byte a character: the same search on the bytes.
// Nothing when the element is not written with its namespace (the text
// search then looks further).
std::optional<QByteArray> ElementoNFe(const QByteArray &bytes)
{
    // The two failures differ: no namespaced start gives no value, so the caller tries the text
    // search, while a start without its end gives an empty array, which Validar reports as a
    // missing NFe.
    const qsizetype inicio = Buscar(bytes, "<NFe xmlns");
    if (inicio < 0)
        return std::nullopt;
    constexpr QByteArrayView fechamento("</NFe>");
    const qsizetype fim = Buscar(bytes, fechamento, inicio);
    if (fim < 0)
        return QByteArray();
    const auto [declaracao, tamanho] = TDFeSSLXmlSignClass::PosicaoDeclaracao(bytes);
    // The element after the declaration is the whole document: shared as it is.
    if (declaracao == 0 && tamanho == inicio && fim + fechamento.size() == bytes.size())
        return bytes;
    // The length includes the closing tag: with inicio 38 and fim 138 it is 138 + 6 - 38 = 106
    // bytes. What surrounds the element, such as an nfeProc wrapper, is dropped.
    return bytes.mid(declaracao, tamanho) + bytes.mid(inicio, fim + fechamento.size() - inicio);
}

} // namespace

NotaFiscal::NotaFiscal(TNotasFiscais &Collection)
    : FCollection(Collection), FNFe(std::make_unique<TNFe>()), FNFeW(std::make_unique<pcnNFeW::TNFeW>(*FNFe)),
      FNFeR(std::make_unique<pcnNFeR::TNFeR>(*FNFe))
{
    // The settings are copied once, at creation; a later change of model, version, environment or
    // emission type in the configuration does not reach this document through here.
    TConfiguracoesNFe &conf = Configuracoes();
    TNFe &nfe = *FNFe;
    nfe.Ide.modelo = conf.Geral().ModeloDFCodigo();
    nfe.infNFe.Versao = VersaoDFToDbl(conf.Geral().VersaoDF);
    nfe.Ide.tpNF = tnSaida;
    nfe.Ide.indPag = ipVista;
    nfe.Ide.verProc = QStringLiteral("FisNFe");
    nfe.Ide.tpAmb = conf.WebServices().Ambiente();
    nfe.Ide.tpEmis = conf.Geral().FormaEmissao();
    // The print component is optional; without it tpImp keeps the value TNFe gives it.
    if (const TFisNFeReceiptLink *danfe = FisNFe().DANFE())
        nfe.Ide.tpImp = danfe->TipoDANFE();
    nfe.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    nfe.Emit.EnderEmit.cPais = TNFe::kCodigoBrasil;
    nfe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    nfe.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    nfe.Dest.EnderDest.cPais = TNFe::kCodigoBrasil;
}

NotaFiscal::~NotaFiscal() = default;

TConfiguracoesNFe &NotaFiscal::Configuracoes() const
{
    return FCollection.Configuracoes();
}

TFisNFe &NotaFiscal::FisNFe() const
{
    return FCollection.FisNFe();
}

void NotaFiscal::SetXMLOriginal(const QString &AValue)
{
    // The text is converted first because the signature test and the signed copy both use the
    // converted form. Clearing the signed copy for an unsigned text makes XMLAssinado sign again
    // instead of returning the signature of an earlier text.
    FXMLOriginal = FisUtil::ConverteXMLtoUTF8(AValue);
    if (FisDFeUtil::XmlEstaAssinado(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

const QString &NotaFiscal::XMLAssinado()
{
    // Signing happens here on first need, so a plain read can throw, change XMLOriginal and write
    // a file. The reference points to a member that the next SetXMLOriginal replaces.
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

QString NotaFiscal::GerarXML()
{
    return Gerar(false);
}

QString NotaFiscal::Gerar(bool apenasFinal)
{
    SetXMLOriginal(Escrever(apenasFinal));
    return FXMLOriginal;
}

QString NotaFiscal::Escrever(bool apenasFinal)
{
    // Writing may give the document a new ID, so the old one is kept for the file name decision
    // below.
    const QString idAnterior = FNFe->infNFe.ID;
    TConfiguracoesNFe &conf = Configuracoes();
    pcnNFeW::TNFeW &w = *FNFeW;
    // The options are copied from the configuration before each write, so a changed setting takes
    // effect on the next one.
    w.Gerador.Opcoes.FormatoAlerta = conf.Geral().FormatoAlerta();
    w.Gerador.Opcoes.RetirarAcentos = conf.Geral().RetirarAcentos;
    w.Gerador.Opcoes.RetirarEspacos = conf.Geral().RetirarEspacos;
    w.Gerador.Opcoes.IdentarXML = conf.Geral().IdentarXML;
    w.Opcoes.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios;
    w.Opcoes.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios;
    w.Opcoes.Municipios = &ConsultaMunicipiosIBGE();
    w.Opcoes.CamposFatObrigatorios = conf.Geral().CamposFatObrigatorios;
    w.Opcoes.ForcarGerarTagRejeicao938 = conf.Geral().ForcarGerarTagRejeicao938;
    w.IdCSRT = conf.RespTec().IdCSRT;
    w.CSRT = conf.RespTec().CSRT;
    w.Opcoes.GerarTXTSimultaneamente = false;
    TimeZoneConf().Assign(conf.WebServices().TimeZoneConf);

    // The final form reuses the infNFe written by the preceding full write, so it must follow a
    // GerarXml on the same writer, as it does in Assinar.
    if (apenasFinal)
        w.GerarXmlFinal();
    else
        w.GerarXml();

    // A new key gives a new default name, in the same folder.
    if (!FNomeArq.isEmpty() && idAnterior != FNFe->infNFe.ID)
        FNomeArq = CalcularNomeArquivoCompleto(QString(), PastaDe(FNomeArq));

    // The alerts are those of the latest write only; Validar adds them to its error text.
    FAlertas.clear();
    for (const QString &alerta : w.Gerador.ListaDeAlertas)
        FAlertas += alerta + kCRLF;
    return w.Gerador.ArquivoFormatoXML;
}

void NotaFiscal::Assinar()
{
    TFisNFe &fis = FisNFe();
    TDFeSSL &ssl = fis.SSL();
    // The certificate is checked against the issuer's CNPJ or CPF before the document is written,
    // except when AntesDeAssinar is set.
    if (!ssl.AntesDeAssinar)
        ssl.ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);

    // The text written is XMLOriginal (as GerarXML leaves it) only when
    // signing fails: else the signed one replaces it below.
    const QString xmlUTF8 = FisUtil::ConverteXMLtoUTF8(Escrever(false));
    // These are the exact bytes handed to the signer. They are kept because the start of the final
    // text can take its bytes from them further down.
    const QByteArray entrada = FisUtil::Utf8Bytes(xmlUTF8);
    QByteArray assinado;
    pcnSignature::TSignature &assinatura = FNFe->signature;
    try {
        assinado = ssl.Assinar(entrada, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        // The values of the signature just appended, the document's last
        // element: its text alone is searched.
        const qsizetype inicio = BuscarDoFim(assinado, "<Signature ");
        pcnLeitor::TLeitor leitor;
        leitor.Grupo = FisUtil::ByteTextOf(inicio < 0 ? assinado : assinado.mid(inicio));
        // The values go into the document's own signature object: the second write builds the
        // Signature element from them, and the QR code needs the digest.
        assinatura.URI = leitor.rAtributo(QStringLiteral("Reference URI=")).AsString();
        assinatura.DigestValue = leitor.rCampo(tcStr, QStringLiteral("DigestValue")).AsString();
        assinatura.SignatureValue = leitor.rCampo(tcStr, QStringLiteral("SignatureValue")).AsString();
        assinatura.X509Certificate = leitor.rCampo(tcStr, QStringLiteral("X509Certificate")).AsString();
    } catch (...) {
        // When signing fails, the text just written still becomes XMLOriginal, so it matches the
        // current data, and the error goes on to the caller.
        SetXMLOriginal(xmlUTF8);
        throw;
    }
    // The bytes of an earlier signing are dropped before the new text is stored, so Validar cannot
    // pair them with another document state.
    FBytesDe.clear();
    FBytesAssinado.clear();
    auto guardarAssinado = [&] {
        SetXMLOriginal(FisUtil::ByteTextOf(assinado));
        FXMLAssinado = FXMLOriginal;
    };

    // Model 65 is the NFC-e, which carries the QR code supplement; for other models the signed
    // text is already final.
    if (FNFe->Ide.modelo != 65) {
        guardarAssinado();
    } else {
        // The signed text is replaced at once by the one written with the
        // supplement below; it is kept only when that cannot be done.
        try {
            const TIde &ide = FNFe->Ide;
            const double versao = FNFe->infNFe.GetVersao();
            // A foreign identification takes precedence over the CNPJ or CPF, and an unidentified
            // consumer gives an empty text.
            const QString destinatario =
                Trim(FNFe->Dest.idEstrangeiro.isEmpty() ? FNFe->Dest.CNPJCPF : FNFe->Dest.idEstrangeiro);
            // The QR code takes the digest as input, so it can be built only after signing. That
            // is why the document is written twice.
            FNFe->infNFeSupl.qrCode =
                fis.GetURLQRCode(ide.cUF, ide.tpAmb, NumID(), destinatario, ide.dEmi, FNFe->Total.ICMSTot.vNF,
                                 FNFe->Total.ICMSTot.vICMS, assinatura.DigestValue, versao);
            if (versao >= 4.00)
                FNFe->infNFeSupl.urlChave = fis.GetURLConsultaNFCe(ide.cUF, ide.tpAmb, versao);
            // The writer now adds infNFeSupl and the Signature element from
            // the values read back after the infNFe it wrote before: the
            // signature covers infNFe only and holds.
            Gerar(true);
            if (!FXMLAssinado.isEmpty()) {
                // FBytesDe shares its data with FXMLAssinado, and Validar later uses that sharing
                // to recognise the text. The bytes may turn out empty when the prefix method does
                // not apply, in which case validation converts the text itself.
                FBytesDe = FXMLAssinado;
                FBytesAssinado = BytesPorPrefixo(FXMLAssinado, xmlUTF8, entrada);
            }
        } catch (...) {
            // If the address or the second write fails, the signed text without the supplement is
            // kept. The rethrow also skips the saving below.
            guardarAssinado();
            throw;
        }
    }

    TArquivosConfNFe &arquivos = Configuracoes().Arquivos();
    // With SalvarApenasNFeProcessadas nothing is saved at signing; the file is then written in
    // TNFeWebService::CompletarNota once the authority's code is merged.
    if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas) {
        const QString arquivo = FNomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : FNomeArq;
        fis.Gravar(arquivo, FXMLAssinado, QString(), true);
    }
}

void NotaFiscal::Validar()
{
    // This check runs on the document's data and throws before a schema is looked up.
    if (const QString foraDeVigencia = CNPJAlfanumericoForaDeVigencia(*FNFe); !foraDeVigencia.isEmpty())
        throw EFisNFeException(foraDeVigencia);
    TFisNFe &fis = FisNFe();
    // Validation does not sign: a document without signed text is checked as it stands in
    // XMLOriginal.
    const QString xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;

    bool ok = false;
    const TpcnModeloDF modelo = StrToModeloDF(ok, QString::number(FNFe->Ide.modelo));
    const double versaoNum = FNFe->infNFe.GetVersao();
    const TpcnVersaoDF versao = DblToVersaoDF(ok, versaoNum);
    // The schema follows the service the document would be sent to, which depends on version,
    // model and state.
    const TLayOut layout =
        TFisNFe::EhAutorizacao(versao, modelo, FNFe->Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
    const QString schema = fis.GerarNomeArqSchema(layout, versaoNum);

    QString mensagem;
    bool valido = false;
    std::optional<QByteArray> elemento;
    // isSharedWith compares the data blocks, not the characters, so it costs nothing on a long
    // document. Text stored since by SetXMLOriginal has its own block and takes the slower way
    // below.
    if (!FBytesAssinado.isEmpty() && xml.isSharedWith(FBytesDe))
        elemento = ElementoNFe(FBytesAssinado);
    // Only a missing value leads to the text search; an empty array means the element has no end
    // and goes straight to the message below.
    if (!elemento)
        elemento = FisUtil::Utf8Bytes(FisDFeUtil::ObterDFeXML(xml, QStringLiteral("NFe"), NFeNamespace()));
    if (elemento->isEmpty())
        mensagem = QStringLiteral("NFe não encontrada no XML");
    else
        valido = fis.SSL().Validar(*elemento, schema, mensagem);

    if (valido)
        return;
    // The short text holds the number and the writer's alerts, the complete one adds the schema
    // message. Both are stored, and ExibirErroSchema only selects which one is thrown.
    FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(FNFe->Ide.nNF) +
                     kCRLF + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + kCRLF + mensagem;
    throw EFisNFeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::LerXML(const QString &AXML)
{
    // The text is kept as received, with its namespace. If it is already signed, it also becomes
    // the signed text, so XMLAssinado returns it without signing again.
    SetXMLOriginal(AXML);
    // Entities decoded; a text declared UTF-8 is decoded from its bytes.
    QString xml = FisUtil::ParseText(FisUtil::XmlEhUTF8(AXML) ? FisUtil::Utf8Bytes(AXML) : FisUtil::NativeStringToUTF8(AXML),
                                     true, true);
    // Only the reader's copy loses the namespace attribute; the text stored above must keep it,
    // since the signature was computed with it.
    xml.remove(QLatin1Char(' ') + NFeNamespaceAttr());
    FNFeR->Leitor.Arquivo = xml;
    FNFeR->LerXml();
    return true;
}

bool NotaFiscal::GravarXML(const QString &NomeArquivo, const QString &PathArquivo)
{
    // Existing text is written as it is. After changing fields of the document, GerarXML has to be
    // called first or the file shows the old values.
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // The name is remembered, so a later signing or an authorised version goes to the same file.
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FisNFe().Gravar(FNomeArq, FXMLOriginal, QString(), true);
}

bool NotaFiscal::GravarStream(QByteArray &AStream)
{
    // As in GravarXML, text is generated only when there is none yet; the bytes replace whatever
    // AStream held.
    if (FXMLOriginal.isEmpty())
        GerarXML();
    AStream = FisUtil::Utf8Bytes(FXMLOriginal);
    return true;
}

QString NotaFiscal::CalcularNomeArquivo() const
{
    const QString id = NumID();
    // Without an ID the name would be only "-nfe.xml", the same for each such document, so saving
    // is refused.
    if (id.isEmpty())
        throw EFisNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-nfe.xml");
}

QString NotaFiscal::CalcularPathArquivo() const
{
    TArquivosConfNFe &arquivos = Configuracoes().Arquivos();
    // The folder is chosen by issue date or by today's date. In the second case the same document
    // can get another folder on another day.
    const TDateTime data = arquivos.EmissaoPathNFe ? FNFe->Ide.dEmi : Now();
    return FisUtil::PathWithDelim(
        arquivos.GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo));
}

QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo) const
{
    if (NomeArquivo.isEmpty())
        NomeArquivo = CalcularNomeArquivo();
    // A name that already has a folder wins and PathArquivo is ignored: "/tmp/a.xml" with "/x"
    // stays "/tmp/a.xml", while "a.xml" with "/x" becomes "/x/a.xml".
    if (!PastaDe(NomeArquivo).isEmpty())
        return NomeArquivo;
    PathArquivo = PathArquivo.isEmpty() ? CalcularPathArquivo() : FisUtil::PathWithDelim(PathArquivo);
    return PathArquivo + NomeArquivo;
}

void NotaFiscal::Imprimir()
{
    TFisNFeReceiptLink *danfe = FisNFe().DANFE();
    // The print component is required here, unlike in EnviarEmail, where its absence only leaves
    // the PDF out.
    if (!danfe)
        throw EFisNFeException(QStringLiteral("Componente DA") +
                               ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF()) +
                               QStringLiteral(" não associado."));
    danfe->ImprimirDANFE(FNFe.get());
}

void NotaFiscal::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                             bool EnviaPDF, const QStringList &sCC, const QStringList &Anexos,
                             const QStringList &sReplyTo)
{
    TFisNFe &fis = FisNFe();
    if (!fis.MAIL())
        throw EFisNFeException(QStringLiteral("Componente FisMail não associado"));
    QStringList anexos = Anexos;
    QByteArray xml;
    // The XML attachment is passed by address from this local, which must therefore live until
    // EnviarEmail below returns. Generating it may also write the document first.
    GravarStream(xml);
    if (EnviaPDF && fis.DANFE()) {
        // The PDF has to be produced before ArquivoPDF is read, so that the name belongs to this
        // document.
        fis.DANFE()->ImprimirDANFEPDF(FNFe.get());
        anexos.append(fis.DANFE()->ArquivoPDF());
    }
    fis.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml, NumID() + QStringLiteral("-nfe.xml"), sReplyTo);
}

int NotaFiscal::cStat() const
{
    return FNFe->procNFe.cStat;
}

QString NotaFiscal::Msg() const
{
    return FNFe->procNFe.xMotivo;
}

bool NotaFiscal::Confirmada() const
{
    // Confirmed and processed are separate tests on the same code: the first decides whether the
    // authorised XML is built, the second whether a document counts for
    // SalvarApenasNFeProcessadas.
    return TFisNFe::CstatConfirmada(FNFe->procNFe.cStat);
}

bool NotaFiscal::Processada() const
{
    return TFisNFe::CstatProcessado(FNFe->procNFe.cStat);
}

QString NotaFiscal::NumID() const
{
    // The bare key, without the prefix of the ID attribute. File names, the QR code and the search
    // by key rely on this form, so both sides of a comparison must go through LimparChave.
    return FisDFeUtil::LimparChave(FNFe->infNFe.ID);
}
