/*
 * Drives the loading of a certificate for the back-ends and supplies the defaults, refusing or
 * neutral, of the steps they override. CarregarCertificado picks one source from the facade; the
 * file and address loaders only fetch bytes, store them in the facade and hand over to
 * CarregarCertificadoDeDadosPFX, which the base refuses. The Cert getters load on first use and
 * then answer from FpDadosCertificado.
 */
#include "dfe/dfe_ssl_crypt.h"

#include "dfe/dfe_ssl.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/net/fis_http.h"

#include <QFile>

// Only the reference is kept, so the facade must outlive this object.
TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL &ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

QString TDFeSSLCryptClass::ClassName() const
{
    return QStringLiteral("TDFeSSLCryptClass");
}

void TDFeSSLCryptClass::NaoSuportado(const QString &operation) const
{
    // ClassName() is virtual, so a derived back-end that leaves an operation out is reported under
    // its own name. Because this always throws, callers with a return type can end without a
    // return statement.
    throw EFisDFeException(u'"' + operation + QStringLiteral("\" não suportado em: ") + ClassName());
}

void *TDFeSSLCryptClass::GetCertContextWinApi()
{
    return nullptr;
}

QByteArray TDFeSSLCryptClass::GetCertPFXData()
{
    return FpDFeSSL.DadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX()
{
    const QString path = FpDFeSSL.ArquivoPFX();
    QFile f(path);
    if (!f.exists())
        throw EFisDFeException(QStringLiteral("Arquivo: ") + path + QStringLiteral(" não encontrado"));
    if (!f.open(QIODevice::ReadOnly))
        throw EFisDFeException(QStringLiteral("Arquivo: ") + path + QStringLiteral(" não pode ser lido"));
    // The bytes must be stored first: the loader called next takes no argument and finds them in
    // the facade.
    FpDFeSSL.SetDadosPFX(f.readAll());
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX()
{
    TFisHTTP http;
    http.SetArquivoCA(FpDFeSSL.ArquivoCA);
    http.SetProxyHost(FpDFeSSL.ProxyHost);
    http.SetProxyPort(FpDFeSSL.ProxyPort);
    http.SetProxyUser(FpDFeSSL.ProxyUser);
    http.SetProxyPass(FpDFeSSL.ProxyPass);
    // TempoLimite instead of the raw TimeOut keeps the download bounded: a TimeOut of 0 gives 5000
    // ms here.
    http.SetTimeOut(FpDFeSSL.TempoLimite());
    try {
        http.HTTPGet(FpDFeSSL.URLPFX());
    } catch (const std::exception &e) {
        throw EFisDFeException(QStringLiteral("Erro ao baixar o certificado de: ") + FpDFeSSL.URLPFX() +
                               QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
    // Kept outside the try, so PFX data that cannot be loaded is not reported as a failed
    // download.
    FpDFeSSL.SetDadosPFX(http.RespHTTP());
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX()
{
    throw EFisDFeException(QStringLiteral("\"CarregarCertificadoDeDadosPFX\" não implementado em: ") +
                           ClassName());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie()
{
    NaoSuportado(QStringLiteral("CarregarCertificadoDeNumeroSerie"));
}

void TDFeSSLCryptClass::LerInfoCertificadoCarregado() {}

void TDFeSSLCryptClass::Clear()
{
    FpDadosCertificado.Clear();
    FpListaCertificados.Clear();
}

QString TDFeSSLCryptClass::Versao()
{
    return QString();
}

QByteArray TDFeSSLCryptClass::CalcHash(QIODevice &, TSSLDgst, bool)
{
    NaoSuportado(QStringLiteral("CalcHash"));
}

bool TDFeSSLCryptClass::ValidarHash(QIODevice &, TSSLDgst, const QByteArray &, bool)
{
    NaoSuportado(QStringLiteral("ValidarHash"));
}

void TDFeSSLCryptClass::DescarregarCertificado()
{
    // Data and flag are reset together: a serial number left behind would keep
    // CarregarCertificadoSeVazio from loading again.
    Clear();
    FpCertificadoLido = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado()
{
    NaoSuportado(QStringLiteral("SelecionarCertificado"));
}

void TDFeSSLCryptClass::LerCertificadosStore()
{
    NaoSuportado(QStringLiteral("LerCertificadosStore"));
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QByteArray &)
{
    NaoSuportado(QStringLiteral("CarregarCertificadoPublico"));
}

void TDFeSSLCryptClass::CarregarCertificado()
{
    DescarregarCertificado();
    // DescarregarCertificado is virtual and an override may leave the data in place, so it is
    // emptied here as well.
    Clear();
    // The first source that is set wins, with no fallback: with both URLPFX and ArquivoPFX given,
    // the address is used, and a failed download raises without trying the file.
    if (!FpDFeSSL.URLPFX().isEmpty())
        CarregarCertificadoDeURLPFX();
    else if (!FpDFeSSL.DadosPFX().isEmpty())
        CarregarCertificadoDeDadosPFX();
    else if (!FpDFeSSL.ArquivoPFX().isEmpty())
        CarregarCertificadoDeArquivoPFX();
    else if (!FpDFeSSL.NumeroSerie().isEmpty())
        CarregarCertificadoDeNumeroSerie();
    else
        throw EFisDFeException(QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    // Runs while the loaded flag is not yet set, so an override must fill FpDadosCertificado
    // directly; calling a Cert getter here with the serial number still empty would start the
    // whole load again.
    LerInfoCertificadoCarregado();
    // Set last, so that an exception in any earlier step does not mark the certificate as loaded
    // and the next need tries again.
    FpCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario()
{
    if (!FpCertificadoLido)
        CarregarCertificado();
}

void TDFeSSLCryptClass::CarregarCertificadoSeVazio()
{
    // The flag keeps a loaded certificate that has no serial number from being reloaded by each
    // getter; a serial number already present is served even when the flag is false.
    if (FpDadosCertificado.NumeroSerie.isEmpty() && !FpCertificadoLido)
        CarregarCertificado();
}

QString TDFeSSLCryptClass::CertNumeroSerie()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.NumeroSerie;
}

QString TDFeSSLCryptClass::CertSubjectName()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.SubjectName();
}

QString TDFeSSLCryptClass::CertRazaoSocial()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.RazaoSocial();
}

QString TDFeSSLCryptClass::CertCNPJ()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.CNPJ();
}

QString TDFeSSLCryptClass::CertIssuerName()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.IssuerName();
}

QString TDFeSSLCryptClass::CertCertificadora()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.Certificadora();
}

// As with the other getters, a failed load raises here, for example when no source is set, and no
// empty value is returned in its place.
TDateTime TDFeSSLCryptClass::CertDataVenc()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.DataVenc;
}

TSSLTipoCertificado TDFeSSLCryptClass::CertTipo()
{
    CarregarCertificadoSeVazio();
    return FpDadosCertificado.Tipo;
}
