/*
 * Facade over three exchangeable back-ends, for certificates and hashes, for HTTP and for XML
 * signing, which it creates from class references and owns. Changing a certificate source or the
 * password unloads the certificate, so that later use loads it from the new settings. Enviar sends
 * directly or through a TDFeSendThread with a deadline; both ways take FHttpSend, so exchanges of
 * one facade run one at a time. Threads that miss their deadline stay in FAbandoned until a later
 * threaded send finds them done or the facade is destroyed.
 */
#include "dfe/dfe_ssl.h"

#include "dfe/dfe_send_thread.h"
#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_xmlsign.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_hex.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/util/str_crypt.h"
#include "fiscal/validation/tax_id_validation.h"
#include "fiscal/xml/dfe_exception.h"

#include <QBuffer>
#include <QFile>

#include <chrono>
#include <thread>

namespace {

[[noreturn]] void Indisponivel(const QString &className)
{
    throw EFisDFeException(QStringLiteral("Classe \"") + className +
                           QStringLiteral("\" não disponível nesta compilação"));
}

// Returns a usable reference unchanged and throws for one without a factory, so the setters fail
// before they change any state.
template <class Base>
TDFeSSLClassRef<Base> Required(TDFeSSLClassRef<Base> ref)
{
    if (!ref.Create)
        Indisponivel(ref.ClassName);
    return ref;
}

// Zeroes the bytes before releasing them, since clear alone would leave the content in freed
// memory.
void Wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

TDFeSSL::TDFeSSL()
{
    Clear();
}

TDFeSSL::~TDFeSSL()
{
    // Threads given up at their time-out were aborted; they still hold
    // references to this facade and its lock.
    {
        // Dropping each entry joins its thread, so this can block until the aborted sends end. It
        // must come before the back-ends and the lock go away.
        std::lock_guard<std::mutex> g(FAbandonedLock);
        FAbandoned.clear();
    }
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass.reset();
    FSSLHttpClass.reset();
    FSSLXmlSignClass.reset();
    Wipe(FSenha);
    Wipe(FK);
}

void TDFeSSL::Clear()
{
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
    ProxyHost.clear();
    ProxyPass.clear();
    ProxyPort.clear();
    ProxyUser.clear();
    Wipe(FSenha);
    Wipe(FK);
    FSSLCryptLib = cryNone;
    FSSLHttpLib = httpNone;
    FSSLXmlSignLib = xsNone;
    TimeOut = 5000;
    TimeOutPorThread = false;
    NameSpaceURI.clear();
    SSLType = LT_all;
    SSLDgst = dgstSHA1;
    StoreLocation = slCurrentUser;
    StoreName = QStringLiteral("My");
    UseCertificateHTTP = true;

    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    // Create is called here without the Required check, so the classes for the three "none"
    // choices must have a factory.
    FSSLCryptClass = DFeSSLClasses::ClasseCrypt(DFeSSLClasses::NomeClasseCrypt(cryNone)).Create(*this);
    ReplaceHttpClass(DFeSSLClasses::ClasseHttp(DFeSSLClasses::NomeClasseHttp(httpNone)));
    FSSLXmlSignClass =
        DFeSSLClasses::ClasseXmlSign(DFeSSLClasses::NomeClasseXmlSign(xsNone)).Create(*this);
}

// --- back-end choices

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib value)
{
    // Choosing the current library again does nothing, which keeps the loaded certificate.
    if (value == FSSLCryptLib)
        return;
    const auto ref = Required(DFeSSLClasses::ClasseCrypt(DFeSSLClasses::NomeClasseCrypt(value)));
    // Built before the old one goes, so that a failing back-end leaves the
    // facade usable; the certificate is not carried over.
    auto fresh = ref.Create(*this);
    FSSLCryptClass = std::move(fresh);
    FSSLCryptLib = value;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib value)
{
    if (value == FSSLHttpLib)
        return;
    const auto ref = Required(DFeSSLClasses::ClasseHttp(DFeSSLClasses::NomeClasseHttp(value)));
    // The transport may read the choice while it is built (one class serves two).
    const TSSLHttpLib old = FSSLHttpLib;
    FSSLHttpLib = value;
    // Puts the old choice back if building the new transport throws, so FSSLHttpLib keeps matching
    // the object in use.
    TScopeFail desfazer([&] { FSSLHttpLib = old; });
    ReplaceHttpClass(ref);
}

void TDFeSSL::ReplaceHttpClass(const TDFeSSLHttpClassRef &ref)
{
    auto fresh = ref.Create(*this);
    FSSLHttpClass = std::move(fresh);
    // Kept because threaded sends build their own transport from it. It is set last, so a failed
    // Create leaves both the old object and the old reference.
    FSSLHttpClassRef = ref;
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (value == FSSLXmlSignLib)
        return;
    // Refused before the class lookup, to give this specific message instead of the general one
    // from Required.
    if (value == xsXmlSec)
        throw EFisDFeException(QStringLiteral(
            "Suporte a \"xsXmlSec\" foi desativado por compilação. Diretivas: DFE_SEM_XMLSEC, DFE_SEM_OPENSSL"));
    const auto ref = Required(DFeSSLClasses::ClasseXmlSign(DFeSSLClasses::NomeClasseXmlSign(value)));
    auto fresh = ref.Create(*this);
    FSSLXmlSignClass = std::move(fresh);
    FSSLXmlSignLib = value;
}

// --- certificate sources

template <class T>
void TDFeSSL::TrocarFonte(T &fonte, const T &valor, const T &guardado, unsigned esvazia)
{
    if (valor == fonte)
        return;
    // guardado is the form to store; it differs from valor only for the serial number, which is
    // normalised first.
    fonte = guardado;
    // Only a non-empty value displaces other sources. Setting FArquivoPFX to "a.pfx" empties
    // FNumeroSerie and FDadosPFX but leaves FURLPFX; setting it to empty text clears no other
    // source. Either change unloads the certificate.
    if (!fonte.isEmpty()) {
        if (esvazia & fcURLPFX)
            FURLPFX.clear();
        if (esvazia & fcArquivoPFX)
            FArquivoPFX.clear();
        if (esvazia & fcDadosPFX)
            FDadosPFX.clear();
        if (esvazia & fcNumeroSerie)
            FNumeroSerie.clear();
    }
    DescarregarCertificado();
}

void TDFeSSL::SetURLPFX(const QString &value)
{
    TrocarFonte(FURLPFX, value, value, fcNumeroSerie | fcDadosPFX);
}

void TDFeSSL::SetArquivoPFX(const QString &value)
{
    TrocarFonte(FArquivoPFX, value, value, fcNumeroSerie | fcDadosPFX);
}

void TDFeSSL::SetDadosPFX(const QByteArray &value)
{
    TrocarFonte(FDadosPFX, value, value, fcArquivoPFX | fcURLPFX | fcNumeroSerie);
}

void TDFeSSL::SetNumeroSerie(const QString &value)
{
    TrocarFonte(FNumeroSerie, value, NumeroSerieSemBrancos(value), fcArquivoPFX | fcDadosPFX | fcURLPFX);
}

QByteArray TDFeSSL::Senha() const
{
    // The same StrCrypt call encodes and decodes, so FSenha can be read only with the FK it was
    // stored under.
    return FisUtil::StrCrypt(FSenha, FK);
}

void TDFeSSL::SetSenha(const QByteArray &value)
{
    // Compares in encoded form under the current key. Setting the same password again therefore
    // keeps the certificate loaded; with no key yet, the value is stored even if empty.
    if (!FK.isEmpty() && FisUtil::StrCrypt(value, FK) == FSenha)
        return;
    // Each change takes a new key from the time of day, so FK and FSenha must be replaced
    // together.
    FK = FormatDateTime(QStringLiteral("hhnnsszzz"), Now()).toLatin1();
    FSenha = FisUtil::StrCrypt(value, FK);
    DescarregarCertificado();
}

// --- certificate data

bool TDFeSSL::CertificadoLido() const
{
    return FSSLCryptClass && FSSLCryptClass->CertificadoLido();
}

void *TDFeSSL::CertContextWinApi()
{
    // The context belongs to a loaded certificate, so loading comes first.
    FSSLCryptClass->CarregarCertificadoSeNecessario();
    return FSSLCryptClass->GetCertContextWinApi();
}

QString TDFeSSL::CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
TDateTime TDFeSSL::CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
QString TDFeSSL::CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
QString TDFeSSL::CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
QString TDFeSSL::CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
QString TDFeSSL::CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
QString TDFeSSL::CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return FSSLCryptClass->CertTipo(); }
// The reference comes from the current crypt back-end: do not keep it across SetSSLCryptLib or
// Clear, which destroy that object.
TDadosCertificado &TDFeSSL::DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
TListaCertificados &TDFeSSL::ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

// These three read the facade's own transport, the one Enviar uses when TimeOutPorThread is off; a
// threaded send works on a separate object.
int TDFeSSL::HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode; }
int TDFeSSL::InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode; }
bool TDFeSSL::SemConexao() const { return FSSLHttpClass->SemConexao; }

// --- operations

void TDFeSSL::CarregarCertificado()
{
    FSSLCryptClass->CarregarCertificado();
}

void TDFeSSL::CarregarCertificadoSeNecessario()
{
    FSSLCryptClass->CarregarCertificadoSeNecessario();
}

void TDFeSSL::DescarregarCertificado()
{
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

bool TDFeSSL::CarregarCertificadoPublico(const QByteArray &DadosX509Base64)
{
    return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::LerCertificadosStore()
{
    FSSLCryptClass->LerCertificadosStore();
}

QString TDFeSSL::SelecionarCertificado()
{
    const QString serie = FSSLCryptClass->SelecionarCertificado();
    // An empty serial number means nothing was chosen, and what was loaded before is left alone.
    if (!serie.isEmpty())
        CarregarCertificado();
    return serie;
}

QByteArray TDFeSSL::Assinar(const QByteArray &ConteudoXML, const QString &docElement, const QString &infElement,
                            const QString &SignatureNode, const QString &SelectionNamespaces,
                            const QString &IdSignature, const QString &IdAttr)
{
    // The declaration is looked for on the bytes: the byte text has the same
    // ASCII at the same places.
    QByteArray declaracao;
    // Only the first 50 bytes are examined. If they do not pass, declaracao stays empty and the
    // signed text is returned just as the back-end gives it.
    if (FisUtil::XmlEhUTF8(FisUtil::ByteTextOf(ConteudoXML.left(50)))) {
        const auto [inicio, tamanho] = TDFeSSLXmlSignClass::PosicaoDeclaracao(ConteudoXML);
        declaracao = ConteudoXML.mid(inicio, tamanho);
    }

    if (AntesDeAssinar) {
        // The hook works on a copy. Any change to it counts as the finished result and is returned
        // at once, without the back-end or the declaration step below.
        QByteArray copy = ConteudoXML;
        AntesDeAssinar(copy, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (copy != ConteudoXML)
            return copy;
    }

    QByteArray result = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                                  SelectionNamespaces, IdSignature, IdAttr);
    // Restores the caller's declaration: put in front if the back-end dropped it, swapped if it
    // differs, untouched if equal. With 38 bytes saved and a 21-byte declaration at position 0 of
    // the result, those 21 bytes are removed and the 38 go in front.
    if (!declaracao.isEmpty()) {
        const auto [inicio, tamanho] = TDFeSSLXmlSignClass::PosicaoDeclaracao(result);
        if (tamanho == 0)
            result.prepend(declaracao);
        else if (QByteArrayView(result).sliced(inicio, tamanho) != declaracao)
            result = declaracao + result.remove(inicio, tamanho);
    }
    return result;
}

bool TDFeSSL::Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro)
{
    MsgErro.clear();
    if (ArqSchema.isEmpty())
        throw EFisDFeException(QStringLiteral("Arquivo de Schema não especificado"));
    // The file is looked for only when the document is refused (or the
    // validator fails): a schema that is not there refuses every document.
    const auto seFaltar = [&] {
        if (!QFile::exists(ArqSchema))
            throw EFisDFeException(QStringLiteral("Arquivo \r\n") + ArqSchema + QStringLiteral("\r\nNão encontrado"));
    };
    try {
        if (FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro))
            return true;
    } catch (const EFisDFeException &) {
        // A missing schema file replaces the back-end's error with a clearer one; otherwise the
        // original exception goes on unchanged.
        seFaltar();
        throw;
    }
    seFaltar();
    return false;
}

QByteArray TDFeSSL::CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    if (!AStream)
        throw EFisDFeException(QStringLiteral("Stream inválido"));
    // Empty input is an error rather than the hash of zero bytes, and this holds for the
    // byte-array overload too, as it ends here.
    if (AStream->size() == 0)
        throw EFisDFeException(QStringLiteral("Stream vazio"));
    const QByteArray raw = FSSLCryptClass->CalcHash(*AStream, Digest, Assina);
    // A 20-byte SHA-1 digest comes back as 40 hex characters, 28 base64 characters, or the 20 raw
    // bytes in the default case.
    switch (ModoSaida) {
    case outHexa:
        return FisUtil::AsciiToHex(raw).toLatin1();
    case outBase64:
        return raw.toBase64().trimmed();
    default:
        return raw;
    }
}

QByteArray TDFeSSL::CalcHash(const QByteArray &AData, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    // QBuffer needs a non-const array, hence the local one; it shares its data with AData and must
    // outlive the stream.
    QByteArray data = AData;
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    return CalcHash(&stream, Digest, ModoSaida, Assina);
}

void TDFeSSL::ValidarCNPJCertificado(const QString &CNPJDocumento)
{
    const QString documento = FisValidador::LimparCNPJouCPF(CNPJDocumento);
    // The comparison applies only between two 14-character numbers. An 11-digit CPF, or a
    // certificate without a CNPJ, ends the check without an error.
    if (documento.size() != 14)
        return;
    const QString certificado = FisValidador::LimparCNPJouCPF(CertCNPJ());
    if (certificado.size() != 14)
        return;
    const QString erro = FisValidador::ValidarCNPJ(documento);
    if (!erro.isEmpty())
        throw EFisDFeException(QStringLiteral("Erro CNPJ Documento: ") + erro);
    // The first 8 characters are the root shared by a company's branches, so a certificate for
    // 11222333000181 is accepted for a document of 11222333000262.
    if (documento.left(8) != certificado.left(8))
        throw EFisDFeException(
            QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

void TDFeSSL::ReapAbandoned()
{
    std::lock_guard<std::mutex> g(FAbandonedLock);
    // Erasing an entry joins its thread, which is short here because Done means that the result is
    // already stored or Run has ended.
    std::erase_if(FAbandoned, [](const std::shared_ptr<TDFeSendThread> &t) {
        return !t || t->Done();
    });
}

QByteArray TDFeSSL::Enviar(QByteArray &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                           const QString &AMimeType, const QString &AAuthorizationHeader)
{
    if (UseCertificateHTTP)
        CarregarCertificadoSeNecessario();
    const QString mime = AMimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : AMimeType;

    if (!TimeOutPorThread) {
        // A second caller waits here until the running exchange ends; no deadline of the facade
        // applies on this path.
        std::lock_guard<std::recursive_mutex> lock(FHttpSend);
        return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader);
    }

    ReapAbandoned();
    using Clock = std::chrono::steady_clock;
    // Integer division cuts the limit to whole seconds: 1500 gives 1000 ms and 999 gives 0. The
    // clock starts before the thread does, so time spent waiting for FHttpSend behind another send
    // counts as well.
    const auto deadline = Clock::now() + std::chrono::milliseconds((TempoLimite() / 1000) * 1000);
    // Throws here for an empty request or address. The thread gets its own transport, so an
    // overdue send does not occupy FSSLHttpClass.
    auto thread = std::make_shared<TDFeSendThread>(*this, FSSLHttpClassRef, ConteudoXML, AURL, ASoapAction, mime);
    while (!thread->Done()) {
        if (Clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Copied out now, because below the thread object is either destroyed or moved away.
    const QByteArray result = thread->Response();
    const QString erro = thread->ErrorText();
    if (thread->Done()) {
        thread.reset();  // waits for its end
    } else {
        // Joining here would block past the time-out. The object is kept instead, since its thread
        // still uses this facade and its lock.
        thread->Abortar();
        std::lock_guard<std::mutex> g(FAbandonedLock);
        FAbandoned.push_back(std::move(thread));
    }
    // A reported error takes precedence; with no error text, an empty result is taken as the time
    // having run out.
    if (!erro.isEmpty())
        throw EFisDFeException(QStringLiteral("Erro na thread de envio: ") + erro);
    if (result.isEmpty())
        throw EFisDFeException(QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    return result;
}
