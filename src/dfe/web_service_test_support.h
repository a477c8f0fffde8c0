// Test helpers for web-service calls (only the tests include it): a
// transport that records the request and answers with a canned body, and a
// certificate back-end whose certificate expires on a date the test sets.
// For the life of a CannedBackends guard they are what the choices
// httpWinHttp and cryWinCrypt create; the built-in back-ends are put back
// when it ends.
//
//   CannedBackends canned;                       // registers both
//   CannedExchange::Answer = ReadSefazSample("sped-nfe__retConsStatServ.xml");
//   fisNFe.SSL().SetSSLHttpLib(httpWinHttp);
//   service.Executar();
//   CannedExchange::Request;                     // the bytes sent
#pragma once

#include "dfe/dfe_ssl_classes.h"
#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_http.h"
#include "fiscal/core/date_time.h"
#include "testing/test_paths.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dfetest {

// What the last exchange sent, and what the next one answers.
struct CannedExchange {
    static inline QByteArray Request;
    static inline QString URL;
    static inline QString SoapAction;
    static inline QString MimeType;
    static inline int Calls = 0;
    static inline QByteArray Answer;
    static inline int Status = 200;

    static void Reset()
    {
        Request.clear();
        URL.clear();
        SoapAction.clear();
        MimeType.clear();
        Calls = 0;
        Answer.clear();
        Status = 200;
    }
};

class CannedHttp : public TDFeSSLHttpClass {
public:
    explicit CannedHttp(TDFeSSL &ssl) : TDFeSSLHttpClass(ssl) {}
    QString ClassName() const override { return QStringLiteral("TDFeHttpCanned"); }
    void Execute() override
    {
        TDFeSSLHttpClass::Execute();
        ++CannedExchange::Calls;
        CannedExchange::Request = DataReq;
        CannedExchange::URL = URL;
        CannedExchange::SoapAction = SoapAction;
        CannedExchange::MimeType = MimeType;
        HTTPResultCode = CannedExchange::Status;
        DataResp = CannedExchange::Answer;
    }
};

// Loads any PFX data; the certificate expires on DatedCrypt::Vencimento.
class DatedCrypt : public TDFeSSLCryptClass {
public:
    explicit DatedCrypt(TDFeSSL &ssl) : TDFeSSLCryptClass(ssl) {}
    QString ClassName() const override { return QStringLiteral("TDFeCryptDated"); }
    void CarregarCertificadoDeDadosPFX() override {}
    void LerInfoCertificadoCarregado() override
    {
        FpDadosCertificado.NumeroSerie = QStringLiteral("0A1B");
        FpDadosCertificado.DataVenc = Vencimento;
    }
    static inline TDateTime Vencimento{};
};

class CannedBackends {
public:
    CannedBackends()
        : fHttp(DFeSSLClasses::ClasseHttp(QStringLiteral("TDFeHttpWinHttp"))),
          fCrypt(DFeSSLClasses::ClasseCrypt(QStringLiteral("TDFeWinCrypt")))
    {
        CannedExchange::Reset();
        DFeSSLClasses::RegistrarHttp(QStringLiteral("TDFeHttpWinHttp"),
                                     [](TDFeSSL &s) { return std::make_unique<CannedHttp>(s); });
        DFeSSLClasses::RegistrarCrypt(QStringLiteral("TDFeWinCrypt"),
                                      [](TDFeSSL &s) { return std::make_unique<DatedCrypt>(s); });
    }
    ~CannedBackends()
    {
        DFeSSLClasses::RemoverRegistro(QStringLiteral("TDFeHttpWinHttp"));
        DFeSSLClasses::RemoverRegistro(QStringLiteral("TDFeWinCrypt"));
        if (fHttp.Create)
            DFeSSLClasses::RegistrarHttp(fHttp.ClassName, fHttp.Create);
        if (fCrypt.Create)
            DFeSSLClasses::RegistrarCrypt(fCrypt.ClassName, fCrypt.Create);
    }
    CannedBackends(const CannedBackends &) = delete;
    CannedBackends &operator=(const CannedBackends &) = delete;

private:
    TDFeSSLHttpClassRef fHttp;
    TDFeSSLCryptClassRef fCrypt;
};

// A file of the shared answers folder (samples/sefaz), whole.
inline QByteArray ReadSefazSample(const QString &name)
{
    QFile f((vnftest::SharedDir() + "/samples/sefaz/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace dfetest
