#include "fiscal/net/curl_tls.h"

#include <QFileInfo>

#include <algorithm>

namespace FisCurl {

namespace {

// libcurl calls it at least once a second, also while nothing moves.
int Progresso(void *, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return TransferenciasEncerradas() ? 1 : 0;
}

} // namespace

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

void LimitarTempo(CURL *curl, int limiteMs, int padraoMs)
{
    const long total = LimiteTotal(limiteMs, padraoMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, total);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kTaxaMinimaBps);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::clamp((total + 999) / 1000, 1L, long(kJanelaTaxaMaxS)));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progresso);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
}

} // namespace FisCurl
