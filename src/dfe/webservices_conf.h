// TWebServicesConf: the web-service settings group: the issuer's state and
// environment, proxy, time-outs, the receipt-query attempts, the services
// table text and where it comes from (the file beside the executable, else
// the built-in table).
//
//   conf.WebServices().SetUF("RS");          // UFCodigo() 43
//   conf.WebServices().SetTentativas(-1);    // reads 5
#pragma once

#include "dfe/dfe_ssl_types.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/core/fis_component.h"
#include "fiscal/core/local_time_offset.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TConfiguracoes;

class TWebServicesConf : public TComponent {
public:
    explicit TWebServicesConf(TConfiguracoes &AConfiguracoes);

    // Name of the built-in services table and of its override file.
    QString ResourceName = QStringLiteral("FisServicos");
    bool Visualizar = false;

    // Exactly one of the 27 state abbreviations, else ignored.
    const QString &UF() const { return FUF; }
    void SetUF(const QString &value);
    int UFCodigo() const { return FUFCodigo; }

    pcnConversao::TpcnTipoAmbiente Ambiente() const { return FAmbiente; }
    virtual void SetAmbiente(pcnConversao::TpcnTipoAmbiente value) { FAmbiente = value; }
    int AmbienteCodigo() const;

    // Held by the facade (TDFeSSL's fields of the same names): read and
    // set there.
    const QString &ProxyHost() const;
    void SetProxyHost(const QString &value);
    const QString &ProxyPort() const;
    void SetProxyPort(const QString &value);
    const QString &ProxyUser() const;
    void SetProxyUser(const QString &value);
    const QString &ProxyPass() const;
    void SetProxyPass(const QString &value);
    int TimeOut() const;
    void SetTimeOut(int value);
    bool TimeOutPorThread() const;
    void SetTimeOutPorThread(bool value);
    TSSLType SSLType() const;
    void SetSSLType(TSSLType value);
    // PEM file of the CA certificates (the authorities' roots) the transports
    // trust besides the system's store.
    const QString &ArquivoCA() const;
    void SetArquivoCA(const QString &value);

    uint32_t AguardarConsultaRet = 0;  // milliseconds
    // 0 or less is stored as 5.
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int value) { FTentativas = value <= 0 ? 5 : value; }
    // Milliseconds; below 1000 is stored as 1000.
    uint32_t IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(uint32_t value) { FIntervaloTentativas = value < 1000 ? 1000 : value; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;  // save the SOAP envelopes
    QString QuebradeLinha = QStringLiteral("|");
    pcnConversao::TTimeZoneConf TimeZoneConf;

    // The services table text, line by line.
    QStringList Params;
    // Fills Params from the override file (Arquivos.IniServicos) when it
    // exists and is not empty, else from the built-in table.
    virtual void LerParams();
    virtual void LerParamsIniServicos();
    virtual void LerParamsInterno();

protected:
    TConfiguracoes &fpConfiguracoes;

private:
    QString FUF = QStringLiteral("SP");
    int FUFCodigo = 35;
    pcnConversao::TpcnTipoAmbiente FAmbiente = pcnConversao::taHomologacao;
    int FTentativas = 5;
    uint32_t FIntervaloTentativas = 1000;
};
