/*
 * Keeps a second certificate context, FCertificado, beside the one the Windows back-end holds.
 * Loading by serial number or from a PFX file runs the inherited load first and then finds the
 * certificate again for this context. LerInfoCertificadoCarregado takes the certificate data from
 * FCertificado and places it in a memory store of its own. Unloading drops both together with the
 * inherited state.
 */
#include "dfe/ssl/windows/ssl_crypt_capicom.h"

#include "dfe/dfe_ssl.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_hex.h"
#include "platform/certstore/cert_selection.h"
#include "platform/certstore/cert_store_error.h"

#include <QFile>

namespace {

// Passes a store error on as the exception type of the library, with its message unchanged. It
// must stay noreturn, because AbrirStoreCapicom ends in a catch block that calls it and returns no
// value.
[[noreturn]] void ErroCom(const CertStore::ECertStore &e)
{
    throw EFisDFeException(e.Mensagem());
}

// The CNPJ as the CAPICOM back-end reads it from the formatted text of the
// extensions: the first line naming 2.16.76.1.3.3, the hexadecimal bytes
// after its "=", digits only.
QString CNPJDasExtensoes(const CertStore::TCertificadoX509 &cert)
{
    QString cnpj;
    // The search ends with the first extension that yields digits; one that names the identifier
    // but yields none lets it go on.
    for (int i = 0; i < cert.QuantidadeExtensoes() && cnpj.isEmpty(); ++i) {
        const QString texto = cert.ExtensaoFormatada(i);
        if (!texto.contains(QLatin1String("2.16.76.1.3.3")))
            continue;
        const QStringList linhas = texto.split(QStringLiteral("\r\n"));
        for (const QString &linha : linhas) {
            if (!linha.contains(QLatin1String("2.16.76.1.3.3")))
                continue;
            // For "...=04 0E 31 31" the spaces go and "040E3131" becomes the bytes 04, 0E, '1',
            // '1'. The two leading bytes are not digit characters, so the filter below drops them
            // and "11" remains.
            QString hex = linha.mid(linha.indexOf(u'=') + 1);
            hex.remove(u' ');
            const QByteArray bytes = FisUtil::HexToAsciiDef(hex, QByteArray(" "));
            for (char c : bytes)
                if (c >= '0' && c <= '9')
                    cnpj += QLatin1Char(c);
            break;
        }
    }
    return cnpj;
}

} // namespace

TDFeCapicom::TDFeCapicom(TDFeSSL &ADFeSSL) : TDFeWinCrypt(ADFeSSL) {}

// The qualified call runs this class's unloading. The base destructor later repeats its own part
// on state that is already empty.
TDFeCapicom::~TDFeCapicom()
{
    TDFeCapicom::DescarregarCertificado();
}

QString TDFeCapicom::ClassName() const
{
    return QStringLiteral("TDFeCapicom");
}

CertStore::TStorePtr TDFeCapicom::AbrirStoreCapicom() const
{
    try {
        switch (FpDFeSSL.StoreLocation) {
        case slLocalMachine:
            return CertStore::TStoreCertificados::AbrirSistema(FpDFeSSL.StoreName, CertStore::slMaquina);
        case slCurrentUser:
            return CertStore::TStoreCertificados::AbrirSistema(FpDFeSSL.StoreName, CertStore::slUsuario);
        default:
            // Memory, directory and smart-card stores: none holds a certificate here.
            return CertStore::TStoreCertificados::Memoria(FpDFeSSL.StoreName);
        }
    } catch (const CertStore::ECertStore &e) {
        ErroCom(e);
    }
}

// The inherited search runs first and raises its "não encontrado" message when the serial is
// missing from the store it looks in. The second search then fills FCertificado from the CAPICOM
// store.
void TDFeCapicom::CarregarCertificadoDeNumeroSerie()
{
    TDFeWinCrypt::CarregarCertificadoDeNumeroSerie();
    const CertStore::TStorePtr store = AbrirStoreCapicom();
    FCertificado = store->BuscarPorSerie(FpDFeSSL.NumeroSerie());
}

void TDFeCapicom::CarregarCertificadoDeArquivoPFX()
{
    // The path is taken before the inherited load runs, so a change that load may make to the
    // facade's settings cannot affect which file is opened below.
    const QString arquivo = FpDFeSSL.ArquivoPFX();
    TDFeWinCrypt::CarregarCertificadoDeArquivoPFX();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EFisDFeException(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não pode ser lido"));
    try {
        const CertStore::TStorePtr pfx = CertStore::TStoreCertificados::ImportarPFX(f.readAll(), FpDFeSSL.Senha());
        // Takes the first certificate of the file; value(0) gives a null pointer for an empty
        // list, which LerInfoCertificadoCarregado then reports. The inherited load differs: it
        // takes the first certificate whose key can be acquired.
        FCertificado = pfx->Certificados().value(0);
    } catch (const CertStore::ECertStore &e) {
        ErroCom(e);
    }
}

// Replaces the inherited reading instead of extending it: the thumbprint and the DER text are not
// filled, and DefinirPinA3 is not called.
void TDFeCapicom::LerInfoCertificadoCarregado()
{
    // Also reached after a load from PFX bytes alone: that load is not overridden here, so it
    // fills the inherited context and leaves FCertificado null.
    if (!FCertificado)
        throw EFisDFeException(QStringLiteral("Certificado Digital não Carregado!"));
    const CertStore::TCertificadoX509 &cert = FCertificado->Certificado();
    TDadosCertificado &d = FpDadosCertificado;
    d.Clear();
    d.NumeroSerie = cert.TextoNumeroSerie();
    d.SetSubjectName(cert.Assunto());
    if (d.CNPJ().isEmpty())
        d.SetCNPJ(CNPJDasExtensoes(cert));
    const QDateTime ate = cert.ValidoAte();
    d.DataVenc = ate.isValid() ? FromQDateTime(ate.toLocalTime()) : TDateTime();
    d.SetIssuerName(cert.Emissor());
    CertStore::TProvedorPtr provedor;
    try {
        // The key is needed to tell the certificate type, and failing to get it ends the load with
        // an exception. The inherited version would record an unknown type and go on.
        provedor = FCertificado->AdquirirChave(FpDFeSSL.Senha());
    } catch (const CertStore::ECertStore &e) {
        ErroCom(e);
    }
    uint32_t flags = 0;
    // The conditional applies to the whole && expression. A provider whose flags cannot be read
    // therefore counts as tpcA1, whereas EhHardware in the Windows back-end treats that case as
    // hardware or raises.
    d.Tipo = provedor->TipoImplementacao(flags) && (flags & CertStore::kImplHardware) ? tpcA3 : tpcA1;
    // Built only when there is none; DescarregarCertificado drops the store so that the next
    // certificate gets a new one.
    if (!FCertStoreMem) {
        FCertStoreMem = CertStore::TStoreCertificados::Memoria(QStringLiteral("FisStore"));
        FCertStoreMem->Adicionar(FCertificado);
    }
}

void TDFeCapicom::DescarregarCertificado()
{
    TDFeWinCrypt::DescarregarCertificado();
    FCertificado.reset();
    FCertStoreMem.reset();
}

QString TDFeCapicom::SelecionarCertificado()
{
    const CertStore::TStorePtr store = AbrirStoreCapicom();
    CertStore::TPedidoSelecao pedido;
    pedido.Titulo = QStringLiteral("Certificado(s) Digital(is) disponível(is)");
    pedido.Texto = QStringLiteral("Selecione o Certificado Digital para uso no aplicativo");
    pedido.Certificados = store->Certificados();
    pedido.Local = FpDFeSSL.StoreName;
    const int i = CertStore::SelecionarCertificado(pedido);
    // A negative index means that nothing was chosen. The facade's serial number and the loaded
    // certificate are then left as they were.
    if (i < 0)
        return QString();
    FpDFeSSL.SetNumeroSerie(pedido.Certificados.at(i)->Certificado().TextoNumeroSerie());
    CarregarCertificado();
    return FpDadosCertificado.NumeroSerie;
}
