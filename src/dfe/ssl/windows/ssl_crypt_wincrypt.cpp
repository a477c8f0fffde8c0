/*
 * Finds a certificate in a system store or a PFX, reads its data, and hashes, signs and verifies
 * with it. A load fills FpStore and FpCertContext; LerInfoCertificadoCarregado then derives the
 * data from the context and sets FpCertificadoLido, the flag that makes the hashing and export
 * methods load on demand. PINs given to hardware keys are tracked in a list shared by the whole
 * process and guarded by a mutex. Errors of the store layer generally leave here as
 * EFisDFeException, many with the code as eight hexadecimal digits.
 */
#include "dfe/ssl/windows/ssl_crypt_wincrypt.h"

#include "dfe/dfe_ssl.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_hex.h"
#include "platform/certstore/cert_selection.h"
#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/digest.h"
#include "platform/certstore/pkcs12.h"

#include <openssl/crypto.h>

#include <QIODevice>

#include <mutex>

namespace {

// Key-provider and smart-card codes of the messages below.
constexpr uint32_t kNteProvNotFound = 0x80090019;
constexpr uint32_t kNteBadKeyset = 0x80090016;
constexpr uint32_t kNteKeysetEntryBad = 0x8009001A;
constexpr uint32_t kScardWrongPin = 0x8010006B;
constexpr uint32_t kScardPinBlocked = 0x8010006C;
constexpr uint32_t kNoToken = 1008;

// Process-wide, as the certificates whose PIN was set: "serial,serial,".
std::mutex gA3Lock;
QString gCertificadosA3ComPin;

// Pads to eight digits: code 1008 gives "000003F0". It reads the store layer's last error, so it
// has to run before another call can change that value.
QString UltimoHex()
{
    const uint32_t code = CertStore::UltimoErro();
    return QString::number(code, 16).toUpper().rightJustified(8, u'0');
}

// Zero and kNoToken count as success. A wrong or blocked PIN raises whatever the flag says;
// another code, such as kNteBadKeyset, raises only with reportarOutros and is otherwise ignored.
void VerificarStatusPin(uint32_t status, bool reportarOutros)
{
    if (status == 0 || status == kNoToken)
        return;
    if (status == kScardWrongPin)
        throw EFisDFeException(QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
    if (status == kScardPinBlocked)
        throw EFisDFeException(QStringLiteral(
            "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido"));
    if (reportarOutros)
        throw EFisDFeException(QStringLiteral("Falha ao Definir PIN do Certificado. Erro: ") +
                               QString::number(status, 16).toUpper().rightJustified(8, u'0'));
}

// The implementation flags of a key's provider tell a hardware key; a CNG
// key that does not tell counts as hardware, a CryptoAPI one raises.
bool EhHardware(const CertStore::TProvedorChave &p)
{
    uint32_t flags = 0;
    const bool lido = p.TipoImplementacao(flags);
    if (p.Api() == CertStore::TProvedorChave::apiCNG)
        return !lido || (flags & CertStore::kImplHardware);
    if (!lido)
        throw EFisDFeException(QStringLiteral("GetCSPProviderParamDWord. Erro:") + UltimoHex());
    return flags & CertStore::kImplHardware;
}

// An other name's value as the Windows back-end reads it: 8-bit text up to
// the first zero byte, an OCTET STRING unwrapped, trimmed of codes up to 32.
QByteArray ValorOutroNome(const QList<CertStore::TOutroNome> &nomes, const QByteArray &oid)
{
    for (const CertStore::TOutroNome &n : nomes) {
        if (n.Oid != oid)
            continue;
        QByteArray v = n.ValorDER;
        const qsizetype zero = v.indexOf('\0');
        if (zero >= 0)
            v.truncate(zero);
        // Tag 4 is an OCTET STRING and the next byte its length: 04 0E followed by 14 digits gives
        // mid(2, 14), the digits alone. The size test protects the read of the length byte.
        if (v.size() > 1 && v.at(0) == 4)
            v = v.mid(2, static_cast<unsigned char>(v.at(1)));
        qsizetype b = 0, e = v.size();
        // The cast matters where char is signed: a code above 127 would be negative and be trimmed
        // as if it were a blank.
        while (b < e && static_cast<unsigned char>(v.at(b)) <= 32)
            ++b;
        while (e > b && static_cast<unsigned char>(v.at(e - 1)) <= 32)
            --e;
        return v.mid(b, e - b);
    }
    return QByteArray();
}

// Prefers the value under 2.16.76.1.3.3 and falls back to the one under 2.16.76.1.3.1. Returns a
// null string when the certificate has no other names, and an empty text when neither identifier
// is among them.
QString DocumentoDasExtensoes(const CertStore::TCertificadoX509 &cert)
{
    bool encontrada = false;
    QList<CertStore::TOutroNome> nomes;
    try {
        nomes = cert.OutrosNomes(&encontrada);
    } catch (const CertStore::ECertStore &e) {
        throw EFisDFeException(
            QStringLiteral("GetCertExtensionName: Falha ao executar \"CryptDecodeObject\". Erro:") +
            QString::number(e.Codigo(), 16).toUpper().rightJustified(8, u'0'));
    }
    if (!encontrada)
        return QString();
    const QByteArray cnpj = ValorOutroNome(nomes, "2.16.76.1.3.3").left(14);
    if (!cnpj.isEmpty())
        return QString::fromLatin1(cnpj);
    // Skips 8 characters and takes the next 11: "0101198012345678909" gives "12345678909". A
    // shorter value gives what is left, or nothing.
    return QString::fromLatin1(ValorOutroNome(nomes, "2.16.76.1.3.1").mid(8, 11));
}

QString NomeX500(const QString &name, const char *onde)
{
    // Null marks a name that could not be converted and raises; an empty name is accepted.
    if (name.isNull())
        throw EFisDFeException(QStringLiteral("Falha ao executar \"CertNameToStr\" em \"") + QLatin1String(onde) +
                               QStringLiteral("\". Erro:") + UltimoHex());
    return name.left(1023);
}

// The CryptoAPI digest of a kind; null for one it lacks.
const char *DigestWinCrypt(TSSLDgst d)
{
    switch (d) {
    case dgstMD2:
        return "md2";
    case dgstMD4:
        return "md4";
    case dgstMD5:
        return "md5";
    // Both kinds name the same algorithm. dgstRMD160 has no case and ends in the default, so
    // callers have to test for null before using the name.
    case dgstSHA:
    case dgstSHA1:
        return "sha1";
    case dgstSHA256:
        return "sha256";
    case dgstSHA512:
        return "sha512";
    default:
        return nullptr;
    }
}

} // namespace

// --- routines of the unit

QString NomeDigestDFe(TSSLDgst Digest)
{
    // Indexed by the ordinal of the kind, so the names must stay in the order of TSSLDgst. An
    // ordinal outside the table is returned as a number: 8 gives "8".
    static const char *const kNomes[] = {"dgstMD2", "dgstMD4",  "dgstMD5",    "dgstRMD160",
                                         "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
    const int i = static_cast<int>(Digest);
    return i >= 0 && i < int(std::size(kNomes)) ? QLatin1String(kNomes[i]) : QString::number(i);
}

QString MsgErroGetCryptProvider(uint32_t errorCode)
{
    // Zero means that the caller has no code of its own, and the store layer's last error is used.
    const uint32_t code = errorCode != 0 ? errorCode : CertStore::UltimoErro();
    switch (code) {
    case kNteProvNotFound:
        return QStringLiteral("Provedor de Criptografia não encontrado. Verifique a configuração do Certificado");
    case kNteBadKeyset:
        return QStringLiteral("O recipiente da chave não pôde ser aberto");
    case kNteKeysetEntryBad:
        return QStringLiteral("Estrutura de Chave obtida no Provedor de Criptografia está corrompida");
    default:
        return QStringLiteral("Falha em obter Provedor de Criptografia do Certificado. Erro: ") +
               QString::number(code, 16).toUpper().rightJustified(8, u'0');
    }
}

// Imports the PFX and picks the first certificate whose key can be acquired with the same
// password. AStore and ACertContext are assigned together and only on success, so a failed import
// leaves the caller's earlier values in place.
void PFXDataToCertContextWinApi(const QByteArray &AData, const QByteArray &APass, CertStore::TStorePtr &AStore,
                                CertStore::TContextoPtr &ACertContext)
{
    const QString kPrefixo = QStringLiteral("PFXDataToCertContextWinApi: ");
    CertStore::TStorePtr store;
    try {
        store = CertStore::TStoreCertificados::ImportarPFX(AData, APass);
    } catch (const CertStore::ECertStore &e) {
        switch (e.Codigo()) {
        case CertStore::kErroPFXInvalido:
            throw EFisDFeException(kPrefixo + QStringLiteral("DadosPFX informado não são válidos"));
        case CertStore::kErroSenha:
            throw EFisDFeException(kPrefixo + QStringLiteral("Senha informada está errada"));
        case CertStore::kErroChaveAusente:
            throw EFisDFeException(kPrefixo + QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
        default:
            throw EFisDFeException(kPrefixo + QStringLiteral("Falha em \"PFXImportCertStore\" Erro: ") +
                                   QString::number(e.Codigo(), 16).toUpper().rightJustified(8, u'0'));
        }
    }
    for (const CertStore::TContextoPtr &ctx : store->Certificados()) {
        try {
            ctx->AdquirirChave(APass);
        } catch (const CertStore::ECertStore &) {
            // A certificate whose key cannot be acquired, such as one that came along for the
            // chain, is passed over; the error is raised only if none is left.
            continue;
        }
        AStore = store;
        ACertContext = ctx;
        return;
    }
    throw EFisDFeException(kPrefixo + QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
}

// The three outputs are written only after the key was acquired; on failure they keep their values
// and a single message covers the different causes.
void GetProviderInfo(CertStore::TContextoCertificado &ACertContext, const QByteArray &segredo,
                     uint32_t &ProviderType, QString &ProviderName, QString &ContainerName)
{
    CertStore::TProvedorPtr p;
    try {
        p = ACertContext.AdquirirChave(segredo);
    } catch (const CertStore::ECertStore &) {
        throw EFisDFeException(QStringLiteral("GetProviderInfo: Erro obtendo CERT_KEY_PROV_INFO_PROP_ID"));
    }
    ProviderType = p->TipoProvedor();
    ProviderName = p->NomeProvedor();
    ContainerName = p->NomeRecipiente();
}

// Does nothing for a software key. A CNG key takes one PIN, a CryptoAPI key takes one for signing
// and one for key exchange.
void DefinirPinChave(CertStore::TProvedorChave &provedor, const QByteArray &pin, bool reportarOutros)
{
    using P = CertStore::TProvedorChave;
    if (!EhHardware(provedor))
        return;
    if (provedor.Api() == P::apiCNG) {
        VerificarStatusPin(provedor.DefinirPin(P::pinSmartCard, pin), reportarOutros);
        return;
    }
    // Unlisted errors are ignored for the signing PIN and left to the second call. A wrong or
    // blocked PIN raises here already, so the same wrong PIN is not presented a second time.
    VerificarStatusPin(provedor.DefinirPin(P::pinAssinatura, pin), false);
    VerificarStatusPin(provedor.DefinirPin(P::pinTrocaDeChave, pin), reportarOutros);
}

// --- TDFeWinCrypt

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL &ADFeSSL) : TDFeSSLCryptClass(ADFeSSL)
{
    Clear();
}

TDFeWinCrypt::~TDFeWinCrypt()
{
    TDFeWinCrypt::DescarregarCertificado();
}

QString TDFeWinCrypt::ClassName() const
{
    return QStringLiteral("TDFeWinCrypt");
}

// Returns a copy taken under the lock. It must not be called with gA3Lock held, since std::mutex
// is not recursive; that is why the callers lock only afterwards, around their own change.
QString TDFeWinCrypt::CertificadosA3ComPin()
{
    std::lock_guard<std::mutex> g(gA3Lock);
    return gCertificadosA3ComPin;
}

void TDFeWinCrypt::AbrirStore()
{
    // A store that is already held is used again, including the one a PFX import left in FpStore.
    // A caller that needs the system store has to unload first.
    if (FpStore)
        return;
    // Every location other than slLocalMachine opens the current user's store.
    const CertStore::TLocalStore local =
        FpDFeSSL.StoreLocation == slLocalMachine ? CertStore::slMaquina : CertStore::slUsuario;
    try {
        FpStore = CertStore::TStoreCertificados::AbrirSistema(FpDFeSSL.StoreName, local);
    } catch (const CertStore::ECertStore &) {
        throw EFisDFeException(QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: ") + FpDFeSSL.StoreName +
                               QStringLiteral(" Location: ") + QString::number(int(FpDFeSSL.StoreLocation)));
    }
}

// Loads on first use. The pointer still belongs to FpCertContext, so it must not be freed and may
// become invalid when the certificate is unloaded.
void *TDFeWinCrypt::GetCertContextWinApi()
{
    if (!FpCertificadoLido)
        CarregarCertificado();
    return FpCertContext.get();
}

// Looks in three places: the cached bytes, the PFX the facade was given, and last an export of the
// loaded certificate. The result is cached until the certificate is unloaded.
QByteArray TDFeWinCrypt::GetCertPFXData()
{
    if (!FpPFXData.isEmpty())
        return FpPFXData;
    if (!FpCertificadoLido)
        CarregarCertificado();
    if (!FpDFeSSL.DadosPFX().isEmpty()) {
        FpPFXData = FpDFeSSL.DadosPFX();
        return FpPFXData;
    }
    if (!FpCertContext)
        throw EFisDFeException(QStringLiteral("Certificado Digital não Carregado!"));
    // The certificate with its key and chain, under the facade's password.
    const QByteArray senha = FpDFeSSL.Senha();
    CertStore::TConteudoPKCS12 conteudo;
    try {
        conteudo.Chave = FpCertContext->AdquirirChave(senha)->Chave();
    } catch (const CertStore::ECertStore &) {
        throw EFisDFeExceptionNoPrivateKey(QStringLiteral("Certificado não permite Exportar Chave Privada."));
    }
    // Acquiring the provider can succeed and still give no key object. This raises the same
    // exception as a failed acquisition, so callers have one case to handle.
    if (conteudo.Chave.Nula())
        throw EFisDFeExceptionNoPrivateKey(QStringLiteral("Certificado não permite Exportar Chave Privada."));
    conteudo.Certificado = FpCertContext->Certificado();
    // Drops the first entry of the ordered chain, because the certificate itself is stored
    // separately on the line above.
    conteudo.Cadeia = FpCertContext->CadeiaOrdenada().mid(1);
    try {
        FpPFXData = CertStore::GravarPKCS12(conteudo, senha, false);
    } catch (const CertStore::ECertStore &e) {
        throw EFisDFeException(QStringLiteral("ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: ") +
                               QString::number(e.Codigo(), 16).toUpper().rightJustified(8, u'0'));
    }
    return FpPFXData;
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX()
{
    PFXDataToCertContextWinApi(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha(), FpStore, FpCertContext);
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie()
{
    AbrirStore();
    const QString serie = FpDFeSSL.NumeroSerie();
    // The comparison is on text, so leading zeros and letter case count: "8C01" does not find
    // "008C01". The first match is taken.
    for (const CertStore::TContextoPtr &ctx : FpStore->Certificados())
        if (ctx->Certificado().TextoNumeroSerie().trimmed() == serie) {
            FpCertContext = ctx;
            return;
        }
    throw EFisDFeException(QStringLiteral("Certificado Série: \"") + serie + QStringLiteral("\", não encontrado!"));
}

// Acquires the key with the facade's password and turns the store layer's code into the provider
// messages of MsgErroGetCryptProvider.
CertStore::TProvedorPtr TDFeWinCrypt::AdquirirChave(CertStore::TContextoCertificado &ctx)
{
    try {
        return ctx.AdquirirChave(FpDFeSSL.Senha());
    } catch (const CertStore::ECertStore &e) {
        throw EFisDFeException(MsgErroGetCryptProvider(e.Codigo()));
    }
}

// Fills the data from one context. With verificarHardware false the key is not touched and Tipo
// keeps the value Clear() gives it, as used for listings and public certificates.
void TDFeWinCrypt::PreencherDados(TDadosCertificado &dados, CertStore::TContextoCertificado &ctx,
                                  bool verificarHardware)
{
    const CertStore::TCertificadoX509 &cert = ctx.Certificado();
    dados.Clear();
    if (verificarHardware) {
        // A key that cannot be opened does not stop the reading: the type becomes tpcDesconhecido,
        // and DefinirPinA3 then leaves the key alone.
        try {
            dados.Tipo = EhHardware(*AdquirirChave(ctx)) ? tpcA3 : tpcA1;
        } catch (const std::exception &) {
            dados.Tipo = tpcDesconhecido;
        }
    }
    dados.NumeroSerie = cert.TextoNumeroSerie().trimmed();
    dados.ThumbPrint = FisUtil::AsciiToHex(cert.ResumoSHA1());
    dados.SetSubjectName(NomeX500(cert.Assunto(), "GetSubjectName"));
    // The extensions are searched only when the subject name gave no CNPJ.
    if (dados.CNPJ().isEmpty())
        dados.SetCNPJ(DocumentoDasExtensoes(cert));
    const QDateTime ate = cert.ValidoAte();
    dados.DataVenc = ate.isValid() ? FromQDateTime(ate.toLocalTime()) : TDateTime();
    dados.SetIssuerName(NomeX500(cert.Emissor(), "GetIssuerName"));
    dados.DERBase64 = QString::fromLatin1(cert.DER().toBase64());
}

void TDFeWinCrypt::LerInfoCertificadoCarregado()
{
    if (!FpCertContext)
        throw EFisDFeException(QStringLiteral("Certificado Digital não Carregado!"));
    PreencherDados(FpDadosCertificado, *FpCertContext, true);
    FpCertificadoLido = true;
    // Comes last because it decides by the Tipo and NumeroSerie that PreencherDados has just
    // filled.
    DefinirPinA3();
}

// Hands the facade's password to a hardware key as its PIN, once per serial number in the process.
// Without a password, or for a serial already listed, the key is not touched.
void TDFeWinCrypt::DefinirPinA3()
{
    const QByteArray senha = FpDFeSSL.Senha();
    const QString serie = FpDadosCertificado.NumeroSerie;
    if (FpDadosCertificado.Tipo != tpcA3 || senha.isEmpty() || CertificadosA3ComPin().contains(serie))
        return;
    try {
        DefinirPinChave(*AdquirirChave(*FpCertContext), senha, false);
    } catch (const EFisDFeException &) {
        // The password is dropped after a failure, so the next load finds it empty and returns
        // early instead of presenting the same PIN again and using up the card's attempts.
        FpDFeSSL.SetSenha(QByteArray());
        throw;
    }
    std::lock_guard<std::mutex> g(gA3Lock);
    // Reached only when DefinirPinChave did not raise, so a refused PIN is not listed and a
    // corrected one can still be set.
    gCertificadosA3ComPin += serie + u',';
}

void TDFeWinCrypt::DescarregarCertificado()
{
    // The serial is copied first, because the data it comes from belong to the certificate being
    // unloaded and the list entry is removed by it.
    const QString serie = FpDadosCertificado.NumeroSerie;
    if (!serie.isEmpty() && CertificadosA3ComPin().contains(serie)) {
        try {
            // Uses only a provider the context already has and does not acquire one just to reset
            // its PIN. The empty PIN replaces the one set earlier.
            if (FpCertContext)
                if (CertStore::TProvedorPtr p = FpCertContext->Provedor())
                    DefinirPinChave(*p, QByteArray(), true);
        } catch (...) {
            // Unloading goes on: the cached PIN is forgotten below either way.
        }
        std::lock_guard<std::mutex> g(gA3Lock);
        gCertificadosA3ComPin.remove(serie + u',');
    }
    FpCertContext.reset();
    FpStore.reset();
    // The cached PFX is overwritten and dropped with the certificate; GetCertPFXData returns this
    // cache before looking at anything else and would otherwise hand out the old one.
    FpPFXData.fill('\0');
    FpPFXData.clear();
    TDFeSSLCryptClass::DescarregarCertificado();
}

// Reports the OpenSSL library loaded at run time, not the headers used to build.
QString TDFeWinCrypt::Versao()
{
    return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
}

// Hashes the stream and, with Assina, signs the digest with the certificate's key, loading the
// certificate if needed. A plain hash needs no certificate. Failures inside the try block get the
// last error code added to their message, while an unsupported digest kind raises before it and
// has none.
QByteArray TDFeWinCrypt::CalcHash(QIODevice &AStream, TSSLDgst Digest, bool Assina)
{
    const char *alg = DigestWinCrypt(Digest);
    if (!alg)
        throw EFisDFeException(QStringLiteral("Digest ") + NomeDigestDFe(Digest) + QStringLiteral(" não suportado em ") +
                               ClassName());
    // Names the operation in progress for the message of the last catch block; it is set only just
    // before the hashing or signing call.
    QString etapa;
    try {
        CertStore::TChavePrivada chave;
        if (Assina) {
            if (!FpCertificadoLido)
                CarregarCertificado();
            if (!FpCertContext)
                throw EFisDFeException(QStringLiteral("Certificado não pode ser carregado po MS CryptoAPI"));
            chave = AdquirirChave(*FpCertContext)->Chave();
        }
        if (!CertStore::DigestDisponivel(alg)) {
            // This failure is detected here, so its code is set by hand; otherwise the handler
            // below would print whatever error came before.
            CertStore::DefinirUltimoErro(CertStore::kErroAlgoritmo);
            throw EFisDFeException(QStringLiteral("O Provedor de Criptografia não suporta o algoritmo: ") +
                                   NomeDigestDFe(Digest));
        }
        etapa = Assina ? QStringLiteral("CryptSignHash") : QStringLiteral("CryptHashData");
        return Assina ? CertStore::AssinarResumo(chave, alg, AStream) : CertStore::Resumo(alg, AStream);
    } catch (const EFisDFeException &e) {
        throw EFisDFeException(e.Message() + QStringLiteral(" , erro: $") + UltimoHex());
    } catch (const CertStore::ECertStore &) {
        throw EFisDFeException(etapa + QStringLiteral(" , erro: $") + UltimoHex());
    }
}

// An unsigned hash is computed again and compared byte for byte. A signature is checked against
// the certificate alone, without acquiring the private key, so a certificate from
// CarregarCertificadoPublico is enough. With no context the answer is false.
bool TDFeWinCrypt::ValidarHash(QIODevice &AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado)
{
    if (!Assinado)
        return CalcHash(AStream, Digest, false) == Hash;
    const char *alg = DigestWinCrypt(Digest);
    if (!alg)
        throw EFisDFeException(QStringLiteral("Digest ") + NomeDigestDFe(Digest) + QStringLiteral(" não suportado em ") +
                               ClassName());
    if (!FpCertificadoLido)
        CarregarCertificado();
    return FpCertContext && CertStore::VerificarAssinatura(FpCertContext->Certificado(), alg, AStream, Hash);
}

QString TDFeWinCrypt::SelecionarCertificado()
{
    QString result;
    // Lets go of a store left by an earlier load, such as an imported PFX; AbrirStore would
    // otherwise keep it and the window would list its contents.
    DescarregarCertificado();
    AbrirStore();
    CertStore::TPedidoSelecao pedido;
    pedido.Titulo = QStringLiteral("Selecione um Certificado");
    pedido.Texto = QStringLiteral("Selecione o Certificado que deseja utilizar:");
    pedido.Certificados = FpStore->Certificados();
    pedido.Local = FpDFeSSL.StoreName;
    pedido.OcultarEmissor = pedido.OcultarFinalidade = pedido.OcultarLocal = true;
    const int i = CertStore::SelecionarCertificado(pedido);
    if (i >= 0)
        result = pedido.Certificados.at(i)->Certificado().TextoNumeroSerie().trimmed();
    // Closes the store opened for the list, so the load below starts afresh. It also runs when
    // nothing was chosen: the result is then a null string and the earlier certificate stays
    // unloaded.
    DescarregarCertificado();
    if (!result.isEmpty()) {
        FpDFeSSL.SetNumeroSerie(result);
        CarregarCertificado();
    }
    return result;
}

void TDFeWinCrypt::LerCertificadosStore()
{
    FpListaCertificados.Clear();
    // Remembered so that a store opened only for this listing is closed again, while one in use by
    // a loaded certificate stays open.
    const bool estavaAberta = FpStore != nullptr;
    AbrirStore();
    // A guard object, so the store is closed even if reading one of the certificates raises. It is
    // created after AbrirStore, which leaves FpStore null when it fails.
    struct Fechar {
        TDFeWinCrypt *self;
        bool manter;
        ~Fechar()
        {
            if (!manter)
                self->FpStore.reset();
        }
    } fechar{this, estavaAberta};
    const QList<CertStore::TContextoPtr> certificados = FpStore->Certificados();
    // With false the listing does not open the key of each certificate, so the entries carry no
    // hardware or software type.
    for (const CertStore::TContextoPtr &ctx : certificados)
        PreencherDados(*FpListaCertificados.New(), *ctx, false);
}

// Loads a certificate from Base64 text without a key. The previous certificate is unloaded before
// the text is decoded, so a false result leaves none loaded.
bool TDFeWinCrypt::CarregarCertificadoPublico(const QByteArray &DadosX509Base64)
{
    DescarregarCertificado();
    const CertStore::TCertificadoX509 cert =
        CertStore::TCertificadoX509::DeDER(QByteArray::fromBase64(DadosX509Base64.trimmed()));
    if (cert.Nulo())
        return false;
    // The chain is empty and the key access is a default one, as only the public part is known.
    FpCertContext = std::make_shared<CertStore::TContextoCertificado>(cert, QList<CertStore::TCertificadoX509>(),
                                                                      QString(), CertStore::TAcessoChave());
    // Fills the data directly instead of through LerInfoCertificadoCarregado, which would look for
    // a hardware key and try to set its PIN.
    PreencherDados(FpDadosCertificado, *FpCertContext, false);
    FpCertificadoLido = true;
    return true;
}
