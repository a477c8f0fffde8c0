// Test support: the message of the exception a call throws, for expectations
// on error texts. The exception expected is named; any other std::exception
// gives "<other> " and its text, and a call that throws nothing "<no error>".
//
//   EXPECT_EQ(ErrorOf<EFisDFeException>([&] { ssl.CarregarCertificado(); }),
//             u"Certificado Digital não Carregado!");
//   constexpr auto ErrorOf = vnftest::ErrorOf<EFisDFeException>;   // one name per test file
#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace vnftest {

template <class Expected>
QString ErrorOf(const std::function<void()> &f)
{
    try {
        try {
            f();
        } catch (const Expected &e) {
            return QString::fromUtf8(e.what());
        }
    } catch (const std::exception &e) {  // never reached when Expected is std::exception
        return QStringLiteral("<other> ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no error>");
}

} // namespace vnftest
