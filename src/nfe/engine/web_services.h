// TWebServices: the web-service objects of the NF-e component, one per
// operation, owned by the component (its WebServices). Each object keeps its
// last call's answer until the next call.
//
//   TWebServices &ws = *fisNFe.WebServices();
//   ws.StatusServico().Executar();
//   ws.Envia("1");                  // batch, then the receipt query; raises on failure
//   ws.Inutiliza(cnpj, "Numeracao pulada por falha no sistema", 2024, 65, 1, 10, 12);
#pragma once

#include <QString>

#include <memory>

class TFisNFe;
class TNFeConsulta;
class TNFeEnvEvento;
class TNFeInutilizacao;
class TNFeRecepcao;
class TNFeRetRecepcao;
class TNFeStatusServico;

class TWebServices {
public:
    explicit TWebServices(TFisNFe &AOwner);
    ~TWebServices();
    TWebServices(const TWebServices &) = delete;
    TWebServices &operator=(const TWebServices &) = delete;

    TFisNFe &FisNFe() const { return FFisNFe; }

    TNFeStatusServico &StatusServico() const { return *FStatusServico; }
    TNFeRecepcao &Enviar() const { return *FEnviar; }
    TNFeRetRecepcao &Retorno() const { return *FRetorno; }
    TNFeConsulta &Consulta() const { return *FConsulta; }
    TNFeInutilizacao &Inutilizacao() const { return *FInutilizacao; }
    TNFeEnvEvento &EnvEvento() const { return *FEnvEvento; }

    // Sends the component's documents as one batch and, when the authority
    // received it for later processing, queries the receipt until the batch
    // is processed. True when it returns; any failure raises (false only
    // when the component's log hook took the failure over).
    bool Envia(const QString &ALote, bool ASincrono = false, bool AZipado = false);
    // Voids the numbers NumeroInicial to NumeroFinal of a model and series.
    // Raises on an invalid CNPJ/CPF or justification and on any answer other
    // than 102.
    void Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);

private:
    TFisNFe &FFisNFe;
    // Created in this order and freed in the same order.
    std::unique_ptr<TNFeStatusServico> FStatusServico;
    std::unique_ptr<TNFeRecepcao> FEnviar;
    std::unique_ptr<TNFeRetRecepcao> FRetorno;
    std::unique_ptr<TNFeConsulta> FConsulta;
    std::unique_ptr<TNFeInutilizacao> FInutilizacao;
    std::unique_ptr<TNFeEnvEvento> FEnvEvento;
};
