// The built-in back-ends registered at the start of a test program, as the
// layers above the framework do; linked into dfe_test and dfe_ssl_test.
#include "dfe/dfe_ssl_classes.h"
#include "dfe/ssl/ssl_backends.h"

#include <gtest/gtest.h>

namespace {

const bool kRegistrados = [] {
    DFeSSLClasses::RegistrarBackendsNativos();
    return true;
}();

TEST(NativeBackends, RegisteredFromAboveEveryChoiceHasItsClass)
{
    EXPECT_TRUE(kRegistrados);
    for (TSSLCryptLib lib : {cryOpenSSL, cryCapicom, cryWinCrypt})
        EXPECT_TRUE(DFeSSLClasses::ClasseCrypt(DFeSSLClasses::NomeClasseCrypt(lib)).Create) << int(lib);
    for (TSSLHttpLib lib : {httpWinINet, httpWinHttp, httpOpenSSL, httpIndy})
        EXPECT_TRUE(DFeSSLClasses::ClasseHttp(DFeSSLClasses::NomeClasseHttp(lib)).Create) << int(lib);
    for (TSSLXmlSignLib lib : {xsMsXml, xsMsXmlCapicom, xsLibXml2})
        EXPECT_TRUE(DFeSSLClasses::ClasseXmlSign(DFeSSLClasses::NomeClasseXmlSign(lib)).Create) << int(lib);
    DFeSSLClasses::RegistrarBackendsNativos();  // again: nothing changes
    EXPECT_EQ(DFeSSLClasses::ClasseCrypt(u"TDFeOpenSSL"_qs).ClassName, u"TDFeOpenSSL"_qs);
}

} // namespace
