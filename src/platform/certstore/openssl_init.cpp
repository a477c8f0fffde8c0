#include "platform/certstore/openssl_init.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#if OPENSSL_VERSION_NUMBER < 0x30000000L
#error "OpenSSL 3 or later is required"
#endif

namespace CertStore {

void IniciarOpenSSL()
{
    // Loading one provider by hand stops the implicit load of the default
    // one, so both are loaded; they stay until the process ends. OpenSSL's
    // own clean-up was registered before this object, so it runs after it.
    struct Providers {
        OSSL_PROVIDER *padrao = OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER *legado = OSSL_PROVIDER_load(nullptr, "legacy");
        Providers() { ERR_clear_error(); }
        ~Providers()
        {
            if (legado)
                OSSL_PROVIDER_unload(legado);
            if (padrao)
                OSSL_PROVIDER_unload(padrao);
        }
    };
    static const Providers providers;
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
