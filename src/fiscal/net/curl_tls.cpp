#include "fiscal/net/curl_tls.h"

#include <QFileInfo>

#include <algorithm>

namespace FisCurl {

QByteArray ArquivoCASistema()
{
    const QByteArray env = qgetenv("VNFISCOR_CA_SISTEMA");
    if (!env.isEmpty())
        return env;
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    return info && info->cainfo ? QByteArray(info->cainfo) : QByteArray("/etc/ssl/certs/ca-certificates.crt");
}

void VerificarServidor(CURL *curl, const QByteArray &caFile)
{
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray sistema = ArquivoCASistema();
    const bool comSistema = QFileInfo(QString::fromLocal8Bit(sistema)).isReadable();
    // curl takes one bundle file: the setting's file when given, else the
    // system's when present (a missing one would fail before any handshake,
    // hiding the untrusted server behind "error setting certificate file").
    // The system's store stays trusted through its hashed folder either way.
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    else
        curl_easy_setopt(curl, CURLOPT_CAINFO, comSistema ? sistema.constData() : nullptr);
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    curl_easy_setopt(curl, CURLOPT_CAPATH, info && info->capath ? info->capath : "/etc/ssl/certs");
}

bool ErroDeCertificado(CURLcode rc)
{
    return rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE || rc == CURLE_SSL_ISSUER_ERROR;
}

void LimitarTempo(CURL *curl, int limiteMs, int semMovimentoMs)
{
    if (limiteMs > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limiteMs));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limiteMs));
        return;
    }
    const long ms = semMovimentoMs > 0 ? semMovimentoMs : kSemMovimentoMs;
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
    // Below one byte a second for that long: nothing moves.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, (ms + 999) / 1000));
}

} // namespace FisCurl
