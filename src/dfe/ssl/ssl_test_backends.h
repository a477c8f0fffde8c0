// Test helper: the Linux back-ends registered for the life of a test, and
// forgotten again afterwards unless the program had registered them itself,
// so that tests of the registry see it as the program leaves it.
//
//   class MyTest : public ::testing::Test {
//       TestBackendsOpenSSL backends;  // before the facade
//       TDFeSSL ssl;
//   };
#pragma once

#include "dfe/dfe_ssl_classes.h"
#include "dfe/ssl/ssl_backends.h"

class TestBackendsOpenSSL {
public:
    TestBackendsOpenSSL() : fJaRegistrados(bool(DFeSSLClasses::ClasseCrypt(QStringLiteral("TDFeOpenSSL")).Create))
    {
        DFeSSLClasses::RegistrarBackendsOpenSSL();
    }
    ~TestBackendsOpenSSL()
    {
        if (fJaRegistrados)
            return;
        for (const char *name : {"TDFeOpenSSL", "TDFeHttpOpenSSL", "TDFeSSLXmlSignLibXml2"})
            DFeSSLClasses::RemoverRegistro(QLatin1String(name));
    }
    TestBackendsOpenSSL(const TestBackendsOpenSSL &) = delete;
    TestBackendsOpenSSL &operator=(const TestBackendsOpenSSL &) = delete;

private:
    bool fJaRegistrados;
};
