#include "platform/certstore/openssl_init.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <mutex>

#if OPENSSL_VERSION_NUMBER < 0x30000000L
#error "OpenSSL 3 or later is required"
#endif

namespace CertStore {

void IniciarOpenSSL()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Loading one provider by hand stops the implicit load of the
        // default one, so both are loaded; they stay for the process.
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

QString TextoErroOpenSSL()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QString();
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace CertStore
