#include "platform/certstore/cert_context.h"

#include "platform/certstore/cert_store_error.h"

namespace CertStore {

namespace {

std::mutex gDispositivoLock;
TProvedorDispositivo gDispositivo;

TProvedorPtr DoDispositivo(const TContextoCertificado &ctx)
{
    TProvedorDispositivo f;
    {
        std::lock_guard<std::mutex> g(gDispositivoLock);
        f = gDispositivo;
    }
    return f ? f(ctx) : nullptr;
}

} // namespace

void DefinirProvedorDispositivo(TProvedorDispositivo provedor)
{
    std::lock_guard<std::mutex> g(gDispositivoLock);
    gDispositivo = std::move(provedor);
}

TContextoCertificado::TContextoCertificado(TCertificadoX509 certificado, QList<TCertificadoX509> cadeia,
                                           QString arquivo, TAcessoChave acesso)
    : FCertificado(std::move(certificado)), FCadeia(std::move(cadeia)), FArquivo(std::move(arquivo)),
      FAcesso(std::move(acesso))
{
}

TProvedorPtr TContextoCertificado::AdquirirChave(const QByteArray &segredo)
{
    {
        std::lock_guard<std::mutex> g(FLock);
        if (FProvedor)
            return FProvedor;
    }
    TProvedorPtr p = DoDispositivo(*this);
    if (!p && FAcesso)
        p = FAcesso(*this, segredo);
    if (!p)
        throw ECertStore(kErroChaveAusente, QStringLiteral("O certificado não tem chave privada neste computador"));
    std::lock_guard<std::mutex> g(FLock);
    FProvedor = p;
    return p;
}

TProvedorPtr TContextoCertificado::Provedor() const
{
    std::lock_guard<std::mutex> g(FLock);
    return FProvedor;
}

void TContextoCertificado::LiberarChave()
{
    std::lock_guard<std::mutex> g(FLock);
    FProvedor.reset();
}

QList<TCertificadoX509> TContextoCertificado::CadeiaOrdenada() const
{
    QList<TCertificadoX509> out{FCertificado};
    QList<TCertificadoX509> resto = FCadeia;
    TCertificadoX509 atual = FCertificado;
    while (!atual.Nulo() && !atual.EmitidoPor(atual)) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < resto.size() && found < 0; ++i)
            if (atual.EmitidoPor(resto.at(i)))
                found = i;
        if (found < 0)
            break;
        atual = resto.takeAt(found);
        out.append(atual);
    }
    return out;
}

} // namespace CertStore
