#include "platform/certstore/cert_store.h"

#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/pkcs12.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <mutex>

namespace CertStore {

namespace {

std::mutex gPastasLock;
QString gPastas[2];

bool NomeSimples(const QString &nome)
{
    if (nome.trimmed().isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    for (QChar c : nome)
        if (c == u'/' || c == u'\\' || c.unicode() < 32)
            return false;
    return true;
}

// The key of a store file, opened with its password.
TProvedorPtr ChaveDoArquivo(const TContextoCertificado &ctx, const QByteArray &senha)
{
    QFile f(ctx.Arquivo());
    if (!f.open(QIODevice::ReadOnly))
        throw ECertStore(kErroArquivo, QStringLiteral("Não foi possível ler ") + ctx.Arquivo());
    TConteudoPKCS12 c;
    if (!LerPKCS12(f.readAll(), senha, c) || c.Chave.Nula())
        throw ECertStore(kErroChaveAusente,
                         QStringLiteral("A senha informada não abre a chave privada do certificado"));
    if (!c.Chave.Confere(ctx.Certificado()))
        throw ECertStore(kErroChaveCorrompida, QStringLiteral("A chave do arquivo não é a do certificado"));
    return std::make_shared<TProvedorPKCS12>(c.Chave, ctx.Arquivo());
}

TConteudoPKCS12 Abrir(const QByteArray &pfx, const QByteArray &senha)
{
    if (!EhPKCS12(pfx))
        throw ECertStore(kErroPFXInvalido, QStringLiteral("Os dados informados não são PKCS#12"));
    if (!SenhaConfere(pfx, senha))
        throw ECertStore(kErroSenha, QStringLiteral("A senha informada está errada"));
    TConteudoPKCS12 c;
    if (!LerPKCS12(pfx, senha, c))
        throw ECertStore(kErroOpenSSL, QStringLiteral("Os dados PKCS#12 não puderam ser importados"));
    if (c.Chave.Nula() || !c.Chave.Confere(c.Certificado))
        throw ECertStore(kErroChaveAusente, QStringLiteral("Nenhum certificado com a sua chave privada"));
    return c;
}

} // namespace

QString PastaStores(TLocalStore local)
{
    {
        std::lock_guard<std::mutex> g(gPastasLock);
        if (!gPastas[local].isEmpty())
            return gPastas[local];
    }
    if (local == slMaquina)
        return QStringLiteral("/var/lib/vnfiscor/certstore");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vnFiscor/certstore");
}

void DefinirPastaStores(TLocalStore local, const QString &pasta)
{
    std::lock_guard<std::mutex> g(gPastasLock);
    gPastas[local] = pasta;
}

TStoreCertificados::TStoreCertificados(QString nome, QString pasta) : FNome(std::move(nome)), FPasta(std::move(pasta))
{
}

TStorePtr TStoreCertificados::AbrirSistema(const QString &nome, TLocalStore local)
{
    if (!NomeSimples(nome))
        throw ECertStore(kErroNomeStore, QStringLiteral("Nome de store inválido: ") + nome);
    TStorePtr store(new TStoreCertificados(nome, QDir(PastaStores(local)).filePath(nome)));
    store->LerPasta();
    return store;
}

TStorePtr TStoreCertificados::Memoria(const QString &nome)
{
    return TStorePtr(new TStoreCertificados(nome, QString()));
}

TStorePtr TStoreCertificados::ImportarPFX(const QByteArray &pfx, const QByteArray &senha)
{
    const TConteudoPKCS12 c = Abrir(pfx, senha);
    TStorePtr store = Memoria();
    const auto provedor = std::make_shared<TProvedorPKCS12>(c.Chave, QStringLiteral("PFX"));
    store->FCertificados.append(std::make_shared<TContextoCertificado>(
        c.Certificado, c.Cadeia, QString(),
        [provedor](const TContextoCertificado &, const QByteArray &) { return provedor; }));
    for (const TCertificadoX509 &outro : c.Cadeia)
        store->FCertificados.append(
            std::make_shared<TContextoCertificado>(outro, QList<TCertificadoX509>(), QString(), TAcessoChave()));
    return store;
}

void TStoreCertificados::LerPasta()
{
    const QFileInfo info(FPasta);
    if (!info.exists())
        return;
    QDir dir(FPasta);
    if (!info.isDir() || !info.isReadable())
        throw ECertStore(kErroArquivo, QStringLiteral("Não foi possível ler a pasta ") + FPasta);
    const QStringList arquivos =
        dir.entryList({QStringLiteral("*.pfx"), QStringLiteral("*.p12")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &nome : arquivos) {
        const QString caminho = dir.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        int titular = -1;
        QList<TCertificadoX509> certs = CertificadosAbertos(f.readAll(), &titular);
        if (titular < 0)
            continue;  // nothing readable without the password
        const TCertificadoX509 cert = certs.takeAt(titular);
        FCertificados.append(std::make_shared<TContextoCertificado>(cert, certs, caminho, ChaveDoArquivo));
    }
}

TContextoPtr TStoreCertificados::BuscarPorSerie(const QString &serie) const
{
    for (const TContextoPtr &ctx : FCertificados)
        if (ctx->Certificado().TextoNumeroSerie() == serie)
            return ctx;
    return nullptr;
}

void TStoreCertificados::Adicionar(const TContextoPtr &ctx)
{
    if (!ctx)
        return;
    for (TContextoPtr &existing : FCertificados)
        if (existing->Certificado() == ctx->Certificado()) {
            existing = ctx;
            return;
        }
    FCertificados.append(ctx);
}

TContextoPtr TStoreCertificados::Importar(const QByteArray &pfx, const QByteArray &senha)
{
    const TConteudoPKCS12 c = Abrir(pfx, senha);
    if (FPasta.isEmpty())
        throw ECertStore(kErroArquivo, QStringLiteral("Store em memória não guarda arquivos"));
    if (!QDir().mkpath(FPasta))
        throw ECertStore(kErroArquivo, QStringLiteral("Não foi possível criar a pasta ") + FPasta);
    QFile::setPermissions(FPasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString caminho = QDir(FPasta).filePath(c.Certificado.TextoNumeroSerie() + QStringLiteral(".pfx"));
    const QByteArray dados = GravarPKCS12(c, senha, true, c.Certificado.NomeComum().toUtf8());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !f.commit())
        throw ECertStore(kErroArquivo, QStringLiteral("Não foi possível gravar ") + caminho);

    auto ctx = std::make_shared<TContextoCertificado>(c.Certificado, c.Cadeia, caminho, ChaveDoArquivo);
    for (TContextoPtr &existing : FCertificados)
        if (existing->Certificado() == c.Certificado) {
            existing = ctx;
            return ctx;
        }
    FCertificados.append(ctx);
    return ctx;
}

} // namespace CertStore
