/*
 * Ties three class names to factories that build the matching back-end for the facade passed in;
 * registering creates no back-end, and each factory call returns a new object owned by its caller.
 */
#include "dfe/ssl/ssl_backends.h"

#include "dfe/dfe_ssl_classes.h"
#include "dfe/ssl/ssl_crypt_openssl.h"
#include "dfe/ssl/ssl_http_openssl.h"
#include "dfe/ssl/ssl_xmlsign_libxml2.h"

namespace DFeSSLClasses {

void RegistrarBackendsOpenSSL()
{
    RegistrarCrypt(QStringLiteral("TDFeOpenSSL"), [](TDFeSSL &ssl) { return std::make_unique<TDFeOpenSSL>(ssl); });
    RegistrarHttp(QStringLiteral("TDFeHttpOpenSSL"),
                  [](TDFeSSL &ssl) { return std::make_unique<TDFeHttpOpenSSL>(ssl); });
    RegistrarXmlSign(QStringLiteral("TDFeSSLXmlSignLibXml2"),
                     [](TDFeSSL &ssl) { return std::make_unique<TDFeSSLXmlSignLibXml2>(ssl); });
}

} // namespace DFeSSLClasses
