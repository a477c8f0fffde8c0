/*
 * Fetches files over HTTPS with libcurl and hands an archive on only once its signature has been
 * checked. fDownloadVerificado runs fDownloadArquivo twice, first for the short signature kept in
 * memory, then for the archive written to a temporary file, and renames that file to the
 * destination near the end. Curl passes the body to Escreve block by block, with an Escrita as the
 * state between calls. Failures found here are thrown as ERenova with a message for the user.
 */
#include "updater/download.h"

#include "fiscal/net/curl_tls.h"
#include "fiscal/net/transfer_failure.h"
#include "updater/assinatura.h"
#include "updater/renova_erro.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryFile>

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// A signature is 64 bytes: anything much longer is not one.
constexpr qint64 kLimiteAssinatura = 4096;

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};

// The write callback can only tell curl that it failed, so excedeu keeps apart a body over the
// limit from a device that refused the bytes.
struct Escrita {
    QIODevice *destino;
    qint64 limite;
    qint64 escritos = 0;
    bool excedeu = false;
};

size_t Escreve(char *dados, size_t tamanho, size_t quantos, void *user)
{
    auto *e = static_cast<Escrita *>(user);
    const qint64 n = static_cast<qint64>(tamanho * quantos);
    // A block that would cross the limit is refused whole: with limite 4096 and 4000 bytes
    // written, 96 more pass and 97 do not. A negative limite turns the check off.
    if (e->limite >= 0 && e->escritos + n > e->limite) {
        e->excedeu = true;
        // A count other than the block's size makes curl stop with CURLE_WRITE_ERROR.
        return 0;
    }
    if (e->destino->write(dados, n) != n)
        return 0;
    e->escritos += n;
    return static_cast<size_t>(n);
}

// Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole text is returned.
QString NomeNaUrl(const QString &url)
{
    return url.mid(url.lastIndexOf(u'/') + 1);
}

} // namespace

QString UrlDoServidor(const TAjustesRenova &ajustes, const QString &caminho)
{
    if (ajustes.servidor.isEmpty())
        throw ERenova(QStringLiteral("Servidor de atualização não configurado (chave Servidor da seção ATUALIZACAO "
                                     "de vnRenova.ini)"));
    if (!ajustes.servidor.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        throw ERenova(QStringLiteral("O servidor de atualização %1 não é um endereço https:// (chave Servidor da "
                                     "seção ATUALIZACAO de vnRenova.ini)")
                          .arg(ajustes.servidor));
    return ajustes.servidor + caminho;
}

void fDownloadArquivo(const QString &url, QIODevice &destino, const TAjustesRenova &ajustes, qint64 limite)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw ERenova(QStringLiteral("Erro ao iniciar o cliente HTTP"));
    CURL *c = curl.get();

    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray ca = QFile::encodeName(ajustes.arquivoCA);
    const long segundos = ajustes.tempoLimite;
    Escrita escrita{&destino, limite};

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "vnRenova");
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    FisCurl::VerificarServidor(c, ca);
    // From status 400 on curl fails without passing the body, so an error page does not reach
    // destino.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // The whole download has its limit (TempoTotal): a trickle passes any
    // check of silence. Connecting, and the window of the minimum rate, are TempoLimite.
    FisCurl::LimitarTempo(c, ajustes.tempoTotal * 1000);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, segundos);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, segundos);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Escreve);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &escrita);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    const QString detalhe = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc));
    // Comes before the tests of rc, which would report this stop as a plain write error.
    if (escrita.excedeu)
        throw ERenova(QStringLiteral("Resposta grande demais ao baixar %1").arg(url));
    if (rc == CURLE_HTTP_RETURNED_ERROR || (rc == CURLE_OK && status != 200))
        throw ERenova(QStringLiteral("Erro HTTP %1 ao baixar %2").arg(status).arg(url));
    const QString contexto = QStringLiteral("Erro ao baixar %1").arg(url);
    const auto chave = [](const char *nome) {
        return QStringLiteral("chave %1 da seção ATUALIZACAO de vnRenova.ini").arg(QLatin1String(nome));
    };
    if (FisCurl::ErroDeCertificado(rc))
        throw ERenova(FisCurl::MensagemDeFalha(
            rc, detalhe, contexto,
            QStringLiteral("Autoridades certificadoras aceitas: as do sistema e as do arquivo da %1 (%2)")
                .arg(chave("ArquivoCA"),
                     ajustes.arquivoCA.isEmpty() ? QStringLiteral("não informado") : ajustes.arquivoCA)));
    double total = 0;
    curl_easy_getinfo(c, CURLINFO_TOTAL_TIME, &total);
    // Both time limits end in CURLE_OPERATION_TIMEDOUT, so the elapsed time tells them apart, with
    // half a second of slack: with tempoTotal 2, from 1.5 s on the whole limit is named, while at
    // 1 s the next branch answers.
    if (rc == CURLE_OPERATION_TIMEDOUT && total + 0.5 >= ajustes.tempoTotal)
        throw ERenova(FisCurl::MensagemDeFalha(
            rc, detalhe, contexto,
            QStringLiteral("Limite: %1 s no todo (%2)").arg(ajustes.tempoTotal).arg(chave("TempoTotal"))));
    if (rc == CURLE_OPERATION_TIMEDOUT)
        throw ERenova(FisCurl::MensagemDeFalha(
            rc, detalhe, contexto,
            QStringLiteral("Limite: %1 s sem resposta, ou a menos de %2 bytes por segundo (%3)")
                .arg(segundos)
                .arg(FisCurl::kTaxaMinimaBps)
                .arg(chave("TempoLimite"))));
    if (rc != CURLE_OK)
        throw ERenova(FisCurl::MensagemDeFalha(rc, detalhe, contexto));
}

void fDownloadVerificado(const QString &url, const QString &destino, const TAjustesRenova &ajustes)
{
    QBuffer assinatura;
    assinatura.open(QIODevice::WriteOnly);
    fDownloadArquivo(url + QStringLiteral(".sig"), assinatura, ajustes, kLimiteAssinatura);

    // In the destination's own folder, so that the rename stays within one file system.
    QTemporaryFile baixado(QFileInfo(destino).absolutePath() + QStringLiteral("/.vnRenova-XXXXXX"));
    if (!baixado.open())
        throw ERenova(QStringLiteral("Não foi possível gravar em %1: %2")
                          .arg(QFileInfo(destino).absolutePath(), baixado.errorString()));
    fDownloadArquivo(url, baixado, ajustes);
    // The signature check gets the file by name, so buffered bytes must reach it first.
    if (!baixado.flush())
        throw ERenova(QStringLiteral("Não foi possível gravar %1: %2").arg(baixado.fileName(), baixado.errorString()));
    VerificaAssinatura(baixado.fileName(), assinatura.data(), ajustes.chavePublica, NomeNaUrl(url));
    baixado.close();
    // On POSIX rename replaces an existing destination in one step, so no half-written file stands
    // under that name.
    if (std::rename(QFile::encodeName(baixado.fileName()).constData(), QFile::encodeName(destino).constData()) != 0)
        throw ERenova(QStringLiteral("Não foi possível gravar %1").arg(destino));
    // Until here a throw leaves auto-removal on, which deletes the temporary file.
    baixado.setAutoRemove(false);
}
