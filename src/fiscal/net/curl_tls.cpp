#include "fiscal/net/curl_tls.h"

namespace FisCurl {

void VerificarServidor(CURL *curl, const QByteArray &caFile)
{
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        // The extra file replaces curl's default bundle; the system's store
        // stays trusted through its hashed folder.
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
        curl_easy_setopt(curl, CURLOPT_CAPATH, info && info->capath ? info->capath : "/etc/ssl/certs");
    }
}

bool ErroDeCertificado(CURLcode rc)
{
    return rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE || rc == CURLE_SSL_ISSUER_ERROR;
}

} // namespace FisCurl
