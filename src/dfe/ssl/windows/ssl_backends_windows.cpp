/*
 * Registers the Windows implementations of the certificate, HTTP and XML signing back-ends under
 * their names. What is registered is a factory for each, so a back-end object is built only when
 * its factory is called with the facade it will serve.
 */
#include "dfe/ssl/ssl_backends.h"

#include "dfe/dfe_ssl_classes.h"
#include "dfe/ssl/windows/ssl_crypt_capicom.h"
#include "dfe/ssl/windows/ssl_crypt_wincrypt.h"
#include "dfe/ssl/windows/ssl_http_indy.h"
#include "dfe/ssl/windows/ssl_http_winhttp.h"
#include "dfe/ssl/windows/ssl_xmlsign_msxml.h"

namespace DFeSSLClasses {

// The certificate names are the same texts that ClassName() returns in those classes, so a rename
// has to be made in both places.
void RegistrarBackendsWindows()
{
    RegistrarCrypt(QStringLiteral("TDFeWinCrypt"), [](TDFeSSL &ssl) { return std::make_unique<TDFeWinCrypt>(ssl); });
    RegistrarCrypt(QStringLiteral("TDFeCapicom"), [](TDFeSSL &ssl) { return std::make_unique<TDFeCapicom>(ssl); });
    RegistrarHttp(QStringLiteral("TDFeHttpWinHttp"),
                  [](TDFeSSL &ssl) { return std::make_unique<TDFeHttpWinHttp>(ssl); });
    RegistrarHttp(QStringLiteral("TDFeHttpIndy"), [](TDFeSSL &ssl) { return std::make_unique<TDFeHttpIndy>(ssl); });
    RegistrarXmlSign(QStringLiteral("TDFeSSLXmlSignMsXml"),
                     [](TDFeSSL &ssl) { return std::make_unique<TDFeSSLXmlSignMsXml>(ssl); });
    RegistrarXmlSign(QStringLiteral("TDFeSSLXmlSignMsXmlCapicom"),
                     [](TDFeSSL &ssl) { return std::make_unique<TDFeSSLXmlSignMsXmlCapicom>(ssl); });
}

} // namespace DFeSSLClasses
